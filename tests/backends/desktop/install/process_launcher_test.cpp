#include "backends/desktop/install/process_launcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "backends/desktop/install/command_file_opener.h"
#include "backends/desktop/install/xdg_url_opener.h"
#include "engine/log.h"
#include "support/scratch_dir.h"

namespace {

using DesktopTest::ScratchDir;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::Desktop::CommandFileOpener;
using Platform::Desktop::SpawnDetached;
using Platform::Desktop::SpawnWatched;
using Platform::Desktop::XdgUrlOpener;

// Records its arguments NUL-terminated, and what its stdin is, then
// publishes both by renaming, so a reader never sees a half-written file.
constexpr const char* kRecorder = R"(#!/bin/sh
dir=$(dirname "$0")
: > "$dir/args.tmp"
for a in "$@"; do printf '%s\0' "$a" >> "$dir/args.tmp"; done
readlink /proc/$$/fd/0 > "$dir/stdin"
mv "$dir/args.tmp" "$dir/args"
)";

bool WaitFor(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// Children of this process, running or zombie, from /proc.
int ChildCount() {
  int count = 0;
  const std::string self = std::to_string(::getpid());
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // pid (comm) state ppid ...: comm may hold spaces, so read after ')'.
    const auto close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 1));
    std::string state, ppid;
    rest >> state >> ppid;
    if (ppid == self) ++count;
  }
  return count;
}

class ProcessLauncherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::Log::SetStderrEnabled(false);
    script = dir.Write("record.sh", kRecorder);
    ::chmod(script.c_str(), 0755);
  }

  // The recorded arguments once the script has run.
  std::vector<std::string> RecordedArgs() {
    EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(dir.File("args")); }));
    std::vector<std::string> args;
    const std::string raw = dir.Read("args");
    std::size_t start = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      if (raw[i] != '\0') continue;
      args.push_back(raw.substr(start, i - start));
      start = i + 1;
    }
    return args;
  }

  ScratchDir dir;
  std::string script;
};

TEST_F(ProcessLauncherTest, ArgumentsArriveExactlyWithoutAShell) {
  const std::string marker = dir.File("pwned");
  const std::vector<std::string> args = {
      "plain",
      "with spaces",
      "semi;colon && echo hi",
      "$(touch " + marker + ")",
      "`touch " + marker + "`",
      "'quoted' \"double\"",
      "*",
      "-n",
      "",
      "line\nbreak",
      "$HOME",
  };
  std::vector<std::string> argv = {script};
  argv.insert(argv.end(), args.begin(), args.end());

  ASSERT_TRUE(SpawnDetached(argv));

  EXPECT_EQ(RecordedArgs(), args);
  EXPECT_FALSE(std::filesystem::exists(marker));
  EXPECT_EQ(dir.Read("stdin"), "/dev/null\n");
}

TEST_F(ProcessLauncherTest, FinishedChildIsReaped) {
  ASSERT_TRUE(SpawnDetached({script, "x"}));
  RecordedArgs();
  EXPECT_TRUE(WaitFor([] { return ChildCount() == 0; })) << ChildCount() << " children left";
}

TEST_F(ProcessLauncherTest, ProgramThatCannotStartIsAnErrorNamingIt) {
  dir.Write("not-executable.sh", kRecorder);
  for (const std::vector<std::string>& argv :
       {std::vector<std::string>{"addonshelf-no-such-program-4711", "arg"},
        std::vector<std::string>{dir.File("not-executable.sh")},
        std::vector<std::string>{dir.File("missing")}}) {
    LogCapture capture;
    EXPECT_FALSE(SpawnDetached(argv)) << argv[0];
    EXPECT_TRUE(capture.Contains(argv[0])) << argv[0];
  }
  LogCapture capture;
  EXPECT_FALSE(SpawnDetached({}));
  EXPECT_EQ(capture.Lines().size(), 1u);
}

TEST_F(ProcessLauncherTest, FileOpenerAppendsTheAbsolutePathAsOneArgument) {
  const std::string file = dir.Write("my addon; rm -rf.mcpack", "zip");
  CommandFileOpener opener({script, "--flag"});
  // The watched hand-off reports from a thread of its own once the command ends.
  std::promise<Platform::FileOpenResult::Outcome> reported;
  auto outcome = reported.get_future();
  opener.OpenFile(file, [&](Platform::FileOpenResult r) { reported.set_value(r.outcome); });
  ASSERT_EQ(outcome.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(outcome.get(), Platform::FileOpenResult::Outcome::HandedOn);
  EXPECT_EQ(RecordedArgs(), (std::vector<std::string>{"--flag", file}));
}

// The flatpak form wants the file between markers, not at the end.
TEST_F(ProcessLauncherTest, FileOpenerPutsThePathWhereThePlaceholderStands) {
  const std::string file = dir.Write("addon.mcpack", "zip");
  CommandFileOpener opener({script, "run", "@@", "%f", "@@"});
  opener.OpenFile(file, {});
  EXPECT_EQ(RecordedArgs(), (std::vector<std::string>{"run", "@@", file, "@@"}));
}

TEST_F(ProcessLauncherTest, FileOpenerThatCannotStartReportsAFailure) {
  LogCapture capture;
  CommandFileOpener opener({"addonshelf-no-such-opener-4711"});
  std::vector<Platform::FileOpenResult> results;
  opener.OpenFile(dir.Write("a.mcpack", "zip"),
                  [&](Platform::FileOpenResult r) { results.push_back(r); });
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].outcome, Platform::FileOpenResult::Outcome::Failed);
  EXPECT_NE(results[0].reason.find("addonshelf-no-such-opener-4711"), std::string::npos);
}

TEST_F(ProcessLauncherTest, RelativeFilePathIsMadeAbsoluteSoItCannotBeAnOption) {
  CommandFileOpener opener({script});
  opener.OpenFile("-rf", {});
  const auto args = RecordedArgs();
  ASSERT_EQ(args.size(), 1u);
  EXPECT_EQ(args[0], (std::filesystem::current_path() / "-rf").string());
}

// One outcome report, from whichever thread makes it.
struct Outcome {
  std::mutex mutex;
  std::optional<std::pair<bool, std::string>> value;
  int reports = 0;
  void Set(bool ok, const std::string& why) {
    std::lock_guard lock(mutex);
    value = {ok, why};
    ++reports;
  }
  bool Arrived() {
    std::lock_guard lock(mutex);
    return value.has_value();
  }
};

TEST_F(ProcessLauncherTest, WatchedProgramReportsHowItEndedWithinTheWatch) {
  struct Case {
    const char* name;
    std::vector<std::string> argv;
    bool ok;
    std::string why;  // contained in the reason
  } cases[] = {
      {"exits with 0", {"sh", "-c", "exit 0"}, true, ""},
      {"exits with 3", {"sh", "-c", "exit 3"}, false, "sh exited with status 3"},
      {"killed", {"sh", "-c", "kill -9 $$"}, false, "sh ended by signal 9"},
      {"still running when the watch ends", {"sleep", "3"}, true, ""},
      {"cannot start",
       {"addonshelf-no-such-program-4711"},
       false,
       "could not start addonshelf-no-such-program-4711"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outcome outcome;
    const auto began = std::chrono::steady_clock::now();
    SpawnWatched(c.argv, 0.5, [&](bool ok, const std::string& why) { outcome.Set(ok, why); });
    ASSERT_TRUE(WaitFor([&] { return outcome.Arrived(); }));
    EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(2))
        << "reported by the end of the watch, not of the program";
    std::lock_guard lock(outcome.mutex);
    EXPECT_EQ(outcome.reports, 1);
    EXPECT_EQ(outcome.value->first, c.ok);
    if (c.why.empty()) {
      EXPECT_EQ(outcome.value->second, "");
    } else {
      EXPECT_NE(outcome.value->second.find(c.why), std::string::npos) << outcome.value->second;
    }
  }
}

TEST_F(ProcessLauncherTest, FileOpenerReportsACommandThatFailsAsAFailedHandOff) {
  const std::string file = dir.Write("a.mcpack", "zip");
  for (const auto& [code, handedOff] : {std::pair{"0", true}, std::pair{"3", false}}) {
    Outcome outcome;
    CommandFileOpener opener({"sh", "-c", std::string("exit ") + code, "opener"});
    opener.OpenFile(file, [&](Platform::FileOpenResult r) {
      outcome.Set(r.outcome == Platform::FileOpenResult::Outcome::HandedOn, r.reason);
    });
    ASSERT_TRUE(WaitFor([&] { return outcome.Arrived(); })) << code;
    std::lock_guard lock(outcome.mutex);
    EXPECT_EQ(outcome.value->first, handedOff) << code;
  }
}

TEST_F(ProcessLauncherTest, UrlOpenerPassesTheUrlAsOneArgumentAndRefusesOptionLikeAndOtherSchemes) {
  XdgUrlOpener opener({script});
  for (const std::string url : {"", "-x", "--help", "file:///etc/passwd", "x-handler:run"}) {
    LogCapture capture;
    opener.OpenUrl(url);
    ASSERT_EQ(capture.Lines().size(), 1u) << url;
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Warning);
  }
  const std::string url = "https://example.com/a b?x=1&y=$(id);z";
  opener.OpenUrl(url);
  EXPECT_EQ(RecordedArgs(), (std::vector<std::string>{url}));
}

}  // namespace
