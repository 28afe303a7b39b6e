#include "engine/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

TEST_F(DesktopLogTest, TheConsoleShowsWarningsAndErrorsAndVerboseBringsTheInfoLinesBack) {
  DesktopLogOptions options;
  options.filePath = dir.str() + "/log.txt";
  for (bool verbose : {false, true}) {
    options.verbose = verbose;
    Log::ConfigureDesktop(options);
    testing::internal::CaptureStderr();
    Log::Info("developer detail");
    Log::Warning("something to know");
    Log::Error("something failed");
    const std::string console = testing::internal::GetCapturedStderr();
    EXPECT_EQ(console.find("developer detail") != std::string::npos, verbose) << console;
    EXPECT_NE(console.find("something to know"), std::string::npos);
    EXPECT_NE(console.find("something failed"), std::string::npos);
    EXPECT_NE(Read(dir.path() / "log.txt").find("developer detail"), std::string::npos)
        << "the file has every line";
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
