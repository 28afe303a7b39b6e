#include "backends/desktop/install/process_launcher.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "backends/desktop/install/command_file_opener.h"
#include "backends/desktop/install/xdg_url_opener.h"
#include "engine/log.h"
#include "engine/work_tracker.h"
#include "support/scratch_dir.h"

namespace {

using DesktopTest::ScratchDir;
using Platform::LogCapture;
using Platform::LogLevel;
using Platform::Desktop::CommandFileOpener;
using Platform::Desktop::FindProgram;
using Platform::Desktop::ProgramReport;
using Platform::Desktop::SpawnDetached;
using Platform::Desktop::SpawnWatched;
using Platform::Desktop::XdgUrlOpener;
using Kind = ProgramReport::Kind;

// Records its arguments NUL-terminated, then publishes them by renaming, so
// a reader never sees a half-written file.
constexpr const char* kRecorder = R"SH(#!/bin/sh
dir=$(dirname "$0")
: > "$dir/args.tmp"
for a in "$@"; do printf '%s\0' "$a" >> "$dir/args.tmp"; done
mv "$dir/args.tmp" "$dir/args"
)SH";

// Says its pid, then waits for a "go" file beside it, so the test can look
// at it while it runs.
constexpr const char* kHolder = R"SH(#!/bin/sh
dir=$(dirname "$0")
echo $$ > "$dir/holder.pid.tmp"
mv "$dir/holder.pid.tmp" "$dir/holder.pid"
while [ ! -e "$dir/go" ]; do sleep 0.05; done
)SH";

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

bool Running(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return false;
  const auto close = line.rfind(')');
  return close != std::string::npos && line.substr(close + 2, 1) != "Z";
}

// Every report of one started program, from whichever thread makes it.
struct Reports {
  std::mutex mutex;
  std::vector<ProgramReport> list;
  void Add(const ProgramReport& report) {
    std::lock_guard lock(mutex);
    list.push_back(report);
  }
  std::size_t Size() {
    std::lock_guard lock(mutex);
    return list.size();
  }
  std::vector<ProgramReport> All() {
    std::lock_guard lock(mutex);
    return list;
  }
};

// Our stdin, in place of the runner's, for one test: a child that inherited
// it would show this file instead of /dev/null.
class StdinFromFile {
 public:
  explicit StdinFromFile(const std::string& file) : saved_(::dup(STDIN_FILENO)) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    ::dup2(fd, STDIN_FILENO);
    ::close(fd);
  }
  ~StdinFromFile() {
    ::dup2(saved_, STDIN_FILENO);
    ::close(saved_);
  }

 private:
  int saved_;
};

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

  // The open descriptors of a running program and where they lead, but the
  // one its shell reads its script through.
  static std::map<int, std::string> DescriptorsOf(pid_t pid, const std::string& script) {
    std::map<int, std::string> fds;
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::error_code ec;
      const std::string target = std::filesystem::read_symlink(entry.path(), ec).string();
      if (ec || target == script) continue;
      fds[std::stoi(entry.path().filename().string())] = target;
    }
    return fds;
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
}

// What the started program gets of ours: /dev/null for stdin whatever ours
// is, its output into our log, no other descriptor even where we left one
// without close-on-exec, and a session of its own.
TEST_F(ProcessLauncherTest, TheProgramGetsNothingOfOursButItsOwnSession) {
  const std::string holder = dir.Write("holder.sh", kHolder);
  ::chmod(holder.c_str(), 0755);
  const std::string ourStdin = dir.Write("our-stdin.txt", "typed at the app's terminal");
  const int leaked = ::open(dir.Write("leaked.txt", "ours").c_str(), O_RDONLY);  // no O_CLOEXEC
  ASSERT_GE(leaked, 3);
  {
    StdinFromFile stdinFromFile(ourStdin);
    ASSERT_TRUE(SpawnDetached({holder}));
  }
  ::close(leaked);
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(dir.File("holder.pid")); }));
  const pid_t pid = std::stoi(dir.Read("holder.pid"));

  const auto fds = DescriptorsOf(pid, holder);
  std::string listing;
  std::vector<int> numbers;
  for (const auto& [fd, target] : fds) {
    numbers.push_back(fd);
    listing += std::to_string(fd) + " " + target + "\n";
  }
  EXPECT_EQ(numbers, (std::vector<int>{0, 1, 2})) << listing;
  EXPECT_EQ(fds.at(0), "/dev/null");
  EXPECT_EQ(fds.at(1).rfind("pipe:", 0), 0u) << "stdout goes to us, not to our terminal";
  EXPECT_EQ(fds.at(2), fds.at(1)) << "stderr goes with stdout";

  // pid (comm) state ppid pgrp session ...
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  std::getline(stat, line);
  std::istringstream rest(line.substr(line.rfind(')') + 1));
  std::string state, ppid, group, session;
  rest >> state >> ppid >> group >> session;
  EXPECT_EQ(session, std::to_string(pid)) << "it leads a session of its own";
  EXPECT_NE(std::stoi(session), ::getsid(0));
  dir.Write("go", "");
  EXPECT_TRUE(WaitFor([&] { return !Running(pid); }));
}

TEST_F(ProcessLauncherTest, ItsOutputReachesOurLogAtInformationLevelWithinABound) {
  struct Case {
    const char* what;
    std::string command;
    std::vector<std::string> lines;  // expected among the logged lines
    int atMost;                      // logged lines of its output, at most
  } cases[] = {
      {"stdout and stderr", "echo to-stdout; echo to-stderr >&2", {"to-stdout", "to-stderr"}, 2},
      {"a last line without a newline", "printf 'no newline'", {"no newline"}, 1},
      // About 5 MB: read to the end, so the program is never stuck on a full
      // pipe, and only the first lines logged.
      {"megabytes", "yes 0123456789012345678901234567890123456789 | head -c 5000000", {}, 401},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    Reports reports;
    SpawnWatched({"sh", "-c", c.command}, 30, [&](const ProgramReport& r) { reports.Add(r); });
    ASSERT_TRUE(WaitFor([&] { return reports.Size() == 1; }));
    ASSERT_TRUE(WaitFor([&] { return log.Contains("sh exited with status 0"); }));
    EXPECT_EQ(reports.All()[0].kind, Kind::HandedOn);
    int logged = 0;
    for (const auto& line : log.Lines()) {
      if (line.text.rfind("sh: ", 0) != 0) continue;
      ++logged;
      EXPECT_EQ(line.level, LogLevel::Info) << line.text;
    }
    for (const auto& expected : c.lines) EXPECT_EQ(log.Count("sh: " + expected), 1) << expected;
    EXPECT_LE(logged, c.atMost);
    EXPECT_GE(logged, 1);
  }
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

// PATH's empty and relative entries stand for the current folder: a program
// planted there is neither found nor run, whatever PATH's order.
TEST_F(ProcessLauncherTest, TheProgramFoundOnAbsoluteFoldersIsTheOneRun) {
  const std::string bin = dir.File("bin");
  const std::string program = "addonshelf-test-opener";
  const std::string real = dir.Write("bin/" + program, "#!/bin/sh\necho real >> \"$0.ran\"\n");
  for (const std::string& planted : {"work/" + program, "work/rel/" + program}) {
    dir.Write(planted, "#!/bin/sh\necho planted >> \"" + dir.File("planted.ran") + "\"\n");
    ::chmod(dir.File(planted).c_str(), 0755);
  }
  ::chmod(real.c_str(), 0755);

  const auto oldCwd = std::filesystem::current_path();
  const char* oldPathValue = std::getenv("PATH");
  const std::string oldPath = oldPathValue ? oldPathValue : "";
  std::filesystem::current_path(dir.File("work"));
  for (const std::string& path :
       {"rel:" + bin, ":" + bin, bin + ":", ".:" + bin, "./rel:" + bin, "rel::.:" + bin}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(FindProgram(program, path), bin + "/" + program);
    ::setenv("PATH", (path + ":" + oldPath).c_str(), 1);
    std::filesystem::remove(real + ".ran");
    Reports reports;
    SpawnWatched({program}, 30, [&](const ProgramReport& r) { reports.Add(r); });
    ASSERT_TRUE(WaitFor([&] { return reports.Size() == 1; }));
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(real + ".ran"); }));
  }
  EXPECT_EQ(FindProgram(program, "rel::."), "") << "only a planted copy: none found";
  ::setenv("PATH", ("rel::.:" + oldPath).c_str(), 1);
  EXPECT_FALSE(SpawnDetached({program})) << "not found is not started";
  ::setenv("PATH", oldPath.c_str(), 1);
  std::filesystem::current_path(oldCwd);
  EXPECT_FALSE(std::filesystem::exists(dir.File("planted.ran"))) << dir.Read("planted.ran");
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

// A desktop entry's %f wants the path and %u its URI, where they stand.
TEST_F(ProcessLauncherTest, FileOpenerPutsThePathOrItsUriWhereThePlaceholderStands) {
  const struct {
    std::string path;
    std::string uri;
  } cases[] = {
      {"/data/addons/01_Castle.mcaddon", "file:///data/addons/01_Castle.mcaddon"},
      {"/home/a b/x%y#z?.mcpack", "file:///home/a%20b/x%25y%23z%3F.mcpack"},
      {"/d/Замок~-_.mcpack", "file:///d/%D0%97%D0%B0%D0%BC%D0%BE%D0%BA~-_.mcpack"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CommandFileOpener::CommandFor({"run", "@@u", "%u", "@@"}, c.path),
              (std::vector<std::string>{"run", "@@u", c.uri, "@@"}));
    EXPECT_EQ(CommandFileOpener::CommandFor({"run", "@@", "%f", "@@"}, c.path),
              (std::vector<std::string>{"run", "@@", c.path, "@@"}));
  }
  const std::string file = dir.Write("addon.mcpack", "zip");
  CommandFileOpener opener({script, "run", "@@", "%f", "@@"});
  opener.OpenFile(file, {});
  EXPECT_EQ(RecordedArgs(), (std::vector<std::string>{"run", "@@", file, "@@"}));
}

TEST_F(ProcessLauncherTest, FileOpenerThatCannotStartReportsAFailureNamingIt) {
  LogCapture capture;
  CommandFileOpener opener({"addonshelf-no-such-opener-4711"});
  std::vector<Platform::FileOpenResult> results;
  opener.OpenFile(dir.Write("a.mcpack", "zip"),
                  [&](Platform::FileOpenResult r) { results.push_back(r); });
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].outcome, Platform::FileOpenResult::Outcome::Failed);
  EXPECT_EQ(results[0].failure, Platform::FileOpenResult::Failure::ProgramMissing);
  EXPECT_EQ(results[0].program, "addonshelf-no-such-opener-4711");
  EXPECT_NE(results[0].reason.find("addonshelf-no-such-opener-4711"), std::string::npos);
}

TEST_F(ProcessLauncherTest, RelativeFilePathIsMadeAbsoluteSoItCannotBeAnOption) {
  CommandFileOpener opener({script});
  opener.OpenFile("-rf", {});
  const auto args = RecordedArgs();
  ASSERT_EQ(args.size(), 1u);
  EXPECT_EQ(args[0], (std::filesystem::current_path() / "-rf").string());
}

// The whole life of the program is watched: how it ended within the watch is
// the first report; a bad end after it is a second one; a good end or a
// program still running says nothing more.
TEST_F(ProcessLauncherTest, AWatchedProgramIsReportedOnceAndAgainIfItFailsLater) {
  struct Expected {
    Kind kind;
    bool afterHandOff;
    int exitStatus;
    int signal;
  };
  struct Case {
    const char* name;
    std::string command;
    std::vector<Expected> reports;
  } cases[] = {
      {"exits with 0", "exit 0", {{Kind::HandedOn, false, 0, 0}}},
      {"exits with 3", "exit 3", {{Kind::Failed, false, 3, 0}}},
      {"killed", "kill -9 $$", {{Kind::Failed, false, -1, 9}}},
      {"closes its stdin and exits with 0", "exec 0<&-; exit 0", {{Kind::HandedOn, false, 0, 0}}},
      // The end is told by the program's marker file, not by time: it waits
      // for the first report before it ends.
      {"exits with 0 after the watch",
       "while [ ! -e go ]; do sleep 0.05; done; exit 0",
       {{Kind::HandedOn, false, 0, 0}}},
      {"exits with 1 after the watch",
       "while [ ! -e go ]; do sleep 0.05; done; exit 1",
       {{Kind::HandedOn, false, 0, 0}, {Kind::Failed, true, 1, 0}}},
      {"killed after the watch",
       "while [ ! -e go ]; do sleep 0.05; done; kill -15 $$",
       {{Kind::HandedOn, false, 0, 0}, {Kind::Failed, true, -1, 15}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir.File("go"));
    LogCapture log;
    Reports reports;
    bool busyAtStart = false;
    // A watch long enough that a quick program ends inside it even on a
    // loaded machine; the late cases wait for their marker, not for time.
    SpawnWatched({"sh", "-c", "cd '" + dir.path() + "' && " + c.command}, 1.0,
                 [&](const ProgramReport& r) { reports.Add(r); });
    busyAtStart = Platform::WorkTracker::Busy();
    ASSERT_TRUE(WaitFor([&] { return reports.Size() >= 1; }));
    dir.Write("go", "");
    ASSERT_TRUE(WaitFor([&] { return log.Contains("sh exited") || log.Contains("sh ended"); }));
    ASSERT_TRUE(WaitFor([&] { return reports.Size() == c.reports.size(); }));
    EXPECT_TRUE(busyAtStart) << "busy until the first report";
    const auto all = reports.All();
    ASSERT_EQ(all.size(), c.reports.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
      EXPECT_EQ(all[i].kind, c.reports[i].kind) << i;
      EXPECT_EQ(all[i].afterHandOff, c.reports[i].afterHandOff) << i;
      EXPECT_EQ(all[i].program, "sh") << i;
      if (all[i].kind == Kind::Failed) {
        EXPECT_EQ(all[i].exitStatus, c.reports[i].exitStatus) << i;
        EXPECT_EQ(all[i].signal, c.reports[i].signal) << i;
      }
    }
    const bool failed = all.back().kind == Kind::Failed;
    for (const auto& line : log.Lines()) {
      if (line.text.rfind("sh exited", 0) == 0 || line.text.rfind("sh ended", 0) == 0) {
        EXPECT_EQ(line.level, failed ? LogLevel::Warning : LogLevel::Info) << line.text;
      }
    }
  }
  EXPECT_TRUE(WaitFor([] { return !Platform::WorkTracker::Busy(); }));
}

TEST_F(ProcessLauncherTest, AProgramThatCannotStartIsReportedAtOnceOnTheCallersThread) {
  Reports reports;
  SpawnWatched({"addonshelf-no-such-program-4711"}, 0.2,
               [&](const ProgramReport& r) { reports.Add(r); });
  ASSERT_EQ(reports.Size(), 1u) << "before SpawnWatched returns";
  EXPECT_EQ(reports.All()[0].kind, Kind::NotStarted);
  EXPECT_NE(reports.All()[0].why.find("could not start addonshelf-no-such-program-4711"),
            std::string::npos);
  EXPECT_FALSE(Platform::WorkTracker::Busy());
}

// A program still running when we quit is the user's: our exit neither waits
// for it nor ends it, and what it prints afterwards does not end it either.
TEST_F(ProcessLauncherTest, OurExitLeavesAProgramStillRunningAsItIs) {
  const std::string pidFile = dir.File("program.pid");
  const pid_t app = ::fork();
  ASSERT_GE(app, 0);
  if (app == 0) {
    SpawnWatched({"sh", "-c",
                  "cd '" + dir.path() + "' && echo $$ > program.pid.tmp && mv program.pid.tmp " +
                      "program.pid && while [ ! -e go ]; do sleep 0.05; done; " +
                      "i=0; while [ $i -lt 2000 ]; do echo \"printed after the app is gone $i\"; " +
                      "i=$((i+1)); done; echo alive > alive"},
                 0.1, {});
    while (!std::filesystem::exists(pidFile)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::exit(0);  // runs the exit handlers, as returning from main does
  }
  int status = 0;
  ASSERT_EQ(::waitpid(app, &status, 0), app) << "our exit waited for the program";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const pid_t program = std::stoi(dir.Read("program.pid"));
  EXPECT_TRUE(Running(program)) << "ended with us";
  dir.Write("go", "");
  EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(dir.File("alive")); }))
      << "its output after our exit ended it";
  ::kill(program, SIGKILL);
}

TEST_F(ProcessLauncherTest, FileOpenerReportsACommandThatFailsAsAFailedHandOff) {
  using Failure = Platform::FileOpenResult::Failure;
  const std::string file = dir.Write("a.mcpack", "zip");
  const struct {
    const char* command;
    bool handedOn;
    Failure failure;
    int exitStatus;
    int signal;
  } cases[] = {
      {"exit 0", true, Failure::None, 0, 0},
      {"exit 3", false, Failure::ProgramExited, 3, 0},
      {"kill -9 $$", false, Failure::ProgramKilled, -1, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    std::promise<Platform::FileOpenResult> reported;
    auto future = reported.get_future();
    CommandFileOpener opener({"sh", "-c", c.command, "opener"});
    opener.OpenFile(file, [&](Platform::FileOpenResult r) { reported.set_value(r); });
    ASSERT_EQ(future.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    const auto result = future.get();
    EXPECT_EQ(result.outcome == Platform::FileOpenResult::Outcome::HandedOn, c.handedOn);
    EXPECT_EQ(result.failure, c.failure);
    EXPECT_EQ(result.program, "sh");
    if (!c.handedOn) {
      EXPECT_EQ(result.exitStatus, c.exitStatus);
      EXPECT_EQ(result.signal, c.signal);
      EXPECT_FALSE(result.afterHandOff);
    }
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

TEST_F(ProcessLauncherTest, UrlOpenerShowsAnAbsoluteFolderAndRefusesAnythingElse) {
  XdgUrlOpener opener({script});
  const std::string file = dir.Write("a file", "x");
  for (const std::string& folder :
       {std::string(), std::string("relative"), std::string("-x"), file, dir.File("missing")}) {
    LogCapture capture;
    opener.OpenFolder(folder);
    ASSERT_EQ(capture.Lines().size(), 1u) << folder;
    EXPECT_EQ(capture.Lines()[0].level, LogLevel::Warning) << folder;
  }
  std::filesystem::create_directories(dir.File("games/com.mojang"));
  opener.OpenFolder(dir.File("games/com.mojang"));
  EXPECT_EQ(RecordedArgs(), (std::vector<std::string>{dir.File("games/com.mojang")}));
}

}  // namespace
