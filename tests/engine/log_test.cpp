#include "engine/log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "support/catalogue_fixtures.h"

namespace {

namespace fs = std::filesystem;
using Platform::DesktopLogOptions;
using Platform::Log;

std::string Read(const fs::path& file) {
  std::ifstream in(file);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The log is process-wide: each test puts the default set-up back.
class DesktopLogTest : public ::testing::Test {
 protected:
  void TearDown() override { Log::ConfigureDesktop(DesktopLogOptions{}); }
  TestSupport::TempTree dir{"log"};
};

TEST_F(DesktopLogTest, ThePreviousRunIsKeptAndTheFileIsRotatedBySize) {
  DesktopLogOptions options;
  options.filePath = dir.str() + "/log.txt";
  options.toStderr = false;
  options.maxFileBytes = 2000;
  options.rotatedFiles = 2;

  Log::ConfigureDesktop(options);
  Log::Info("line of the first run");
  Log::ConfigureDesktop(options);  // the next start
  Log::Warning("line of the second run");
  EXPECT_NE(Read(dir.path() / "log.1.txt").find("line of the first run"), std::string::npos);
  EXPECT_EQ(Read(dir.path() / "log.txt").find("line of the first run"), std::string::npos);
  EXPECT_NE(Read(dir.path() / "log.txt").find("line of the second run"), std::string::npos);

  for (int i = 0; i < 400; ++i) Log::Info("filler line number " + std::to_string(i));
  EXPECT_TRUE(fs::exists(dir.path() / "log.2.txt"));
  EXPECT_FALSE(fs::exists(dir.path() / "log.3.txt")) << "more files kept than asked for";
  for (const char* name : {"log.txt", "log.1.txt", "log.2.txt"}) {
    EXPECT_LE(fs::file_size(dir.path() / name), 2000u) << name;
  }
  EXPECT_NE(Read(dir.path() / "log.txt").find("filler line number 399"), std::string::npos);
}

// Six starts leave log.txt and the two before it, each start's lines in the
// file it began, dated.
TEST_F(DesktopLogTest, SixStartsLeaveThreeDatedFiles) {
  DesktopLogOptions options;
  options.filePath = dir.str() + "/log.txt";
  options.toStderr = false;
  for (int run = 1; run <= 6; ++run) {
    Log::ConfigureDesktop(options);
    Log::Info("start number " + std::to_string(run));
  }
  Log::ConfigureDesktop(DesktopLogOptions{});
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path()))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"log.1.txt", "log.2.txt", "log.txt"}));
  const struct {
    const char* file;
    int run;
  } cases[] = {{"log.txt", 6}, {"log.1.txt", 5}, {"log.2.txt", 4}};
  const std::regex dated(
      R"(^\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\.\d{3}\] \[info\] start number (\d)\n$)");
  for (const auto& c : cases) {
    const std::string text = Read(dir.path() / c.file);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(text, match, dated)) << c.file << ": " << text;
    EXPECT_EQ(match[1], std::to_string(c.run)) << c.file;
  }
}

// While another copy of the app holds the log's folder, a start appends to
// the same log.txt and renames nothing, on opening or when the file is full.
TEST_F(DesktopLogTest, ASecondCopyAppendsAndNeverRotatesTheFirstOnesFile) {
  dir.Write("log.txt", "first copy's line\n");
  const int held = ::open(dir.str().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
  DesktopLogOptions options;
  options.filePath = dir.str() + "/log.txt";
  options.toStderr = false;
  options.maxFileBytes = 200;
  Log::ConfigureDesktop(options);
  for (int i = 0; i < 20; ++i) Log::Info("second copy's line " + std::to_string(i));
  Log::ConfigureDesktop(DesktopLogOptions{});
  EXPECT_FALSE(fs::exists(dir.path() / "log.1.txt"));
  const std::string text = Read(dir.path() / "log.txt");
  EXPECT_EQ(text.rfind("first copy's line\n", 0), 0u) << text;
  EXPECT_NE(text.find("second copy's line 19"), std::string::npos) << text;

  // Once the first copy has gone, the next start owns the log again.
  ::close(held);
  Log::ConfigureDesktop(options);
  Log::ConfigureDesktop(DesktopLogOptions{});
  EXPECT_TRUE(fs::exists(dir.path() / "log.1.txt"));
}

// What the console shows, by verbosity, level and whether the line is one of
// the developers' own; the file has every line at its level.
TEST_F(DesktopLogTest, TheConsoleShowsProblemsAndVerboseBringsTheRestBack) {
  const struct {
    void (*write)(std::string_view);
    const char* text;
    const char* fileLevel;
    bool onQuietConsole;
  } cases[] = {
      {&Log::Info, "an info line", "info", false},
      {&Log::Warning, "something to know", "warning", true},
      {&Log::Error, "something failed", "error", true},
      {&Platform::DeveloperLog::Info, "developer info", "info", false},
      {&Platform::DeveloperLog::Warning, "developer warning", "warning", false},
      {&Platform::DeveloperLog::Error, "developer error", "error", false},
  };
  DesktopLogOptions options;
  options.filePath = dir.str() + "/log.txt";
  for (bool verbose : {false, true}) {
    options.verbose = verbose;
    Log::ConfigureDesktop(options);
    Platform::LogCapture capture;
    testing::internal::CaptureStderr();
    for (const auto& c : cases) c.write(c.text);
    const std::string console = testing::internal::GetCapturedStderr();
    const std::string file = Read(dir.path() / "log.txt");
    for (const auto& c : cases) {
      const bool shown = console.find(c.text) != std::string::npos;
      EXPECT_EQ(shown, verbose || c.onQuietConsole) << c.text << " verbose " << verbose;
      EXPECT_NE(file.find(std::string("[") + c.fileLevel + "] " + c.text), std::string::npos)
          << c.text << ": " << file;
    }
    // A quiet console speaks as a command-line program does.
    if (!verbose) {
      EXPECT_EQ(console, "addonshelf: something to know\naddonshelf: something failed\n");
    }
    ASSERT_EQ(capture.Lines().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      EXPECT_EQ(capture.Lines()[i].developer, i >= 3) << cases[i].text;
    }
  }
}

TEST(LogPrintable, EscapesEveryControlCharacterAndNothingElse) {
  const struct {
    std::string text;
    std::string printable;
  } cases[] = {
      {"01_Castle.mcpack", "01_Castle.mcpack"},
      {"a\n[12:00:00.000] [error] forged", "a\\n[12:00:00.000] [error] forged"},
      {"cr\rtab\t", "cr\\rtab\\t"},
      {std::string("nul\0end", 7), "nul\\x00end"},
      {"\x1b[31mred\x7f", "\\x1b[31mred\\x7f"},
      {"Größe ✓ back\\slash", "Größe ✓ back\\slash"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Platform::Printable(c.text), c.printable);
    EXPECT_EQ(Platform::Printable(Platform::Printable(c.text)), c.printable) << "stable";
  }
}

}  // namespace
