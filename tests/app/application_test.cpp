// The real binary's start: what a crashed run left half-written in the app's
// folders is cleaned up before anything else happens; a bad command line is
// refused with the exit code the manual and README give.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/man_page.h"
#include "support/catalogue_fixtures.h"
#include "support/zip_archive.h"

namespace {

namespace fs = std::filesystem;

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ApplicationStart, RemovesOnlyItsOwnStaleTemporariesAndLogsHowMany) {
  TestSupport::TempTree root("start-cleanup");
  const fs::path data = root.path() / "data";
  const fs::path downloads = root.path() / "downloads";
  // Left by a run that was killed mid-write.
  root.Write("data/settings.json.addonshelf-tmp-0a1b2c3d4e5f", "{\"soundLv\": 0.");
  root.Write("data/addons/01_Castle_Builder.mcaddon.addonshelf-tmp-00ff00ff00ff", "PK half");
  root.Write("downloads/Castle_Builder .mcaddon.addonshelf-tmp-123456789abc", "PK half");
  // The user's and other programs' files.
  root.Write("data/settings.json", "{\"soundLv\": 0.25}");
  root.Write("downloads/Castle_Builder .mcaddon", "an earlier save");
  root.Write("downloads/movie.mkv.part", "someone else's download");
  root.Write("downloads/photo.jpg.tmp-0a1b2c3d4e5f", "someone else's temporary");
  root.Write("downloads/photo.jpg.addonshelf-tmp-XYZ", "a look-alike");
  root.Write("config.json", "{\"installer\": {\"downloadsDir\": \"" + downloads.string() + "\"}}");

  int code = -1;
  const std::string output = TestSupport::RunAndCapture(
      {ADDONSHELF_BINARY, "--headless", "--frames", "2", "--seed", "1", "--assets",
       std::string(ADDONSHELF_SOURCE_DIR) + "/assets", "--data-dir", data.string(), "--config",
       (root.path() / "config.json").string()},
      code);
  ASSERT_EQ(code, 0) << output;

  EXPECT_EQ(Names(downloads),
            (std::set<std::string>{"Castle_Builder .mcaddon", "movie.mkv.part",
                                   "photo.jpg.tmp-0a1b2c3d4e5f", "photo.jpg.addonshelf-tmp-XYZ"}));
  EXPECT_TRUE(Names(data / "addons").empty());
  for (const auto& name : Names(data)) {
    EXPECT_EQ(name.find(".addonshelf-tmp-"), std::string::npos) << name;
  }
  EXPECT_EQ(Read(downloads / "Castle_Builder .mcaddon"), "an earlier save");
  EXPECT_NE(Read(data / "settings.json").find("0.25"), std::string::npos)
      << "the settings file itself is kept";
  EXPECT_NE(Read(data / "log.txt").find("Stale temporary files removed -> 3"), std::string::npos)
      << Read(data / "log.txt");
}

std::string Quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct Outcome {
  int exitCode = -1;
  std::string out;
  std::string err;
};

Outcome RunBinary(const std::string& arguments, const fs::path& scratch) {
  const fs::path out = scratch / "stdout", err = scratch / "stderr";
  const std::string command = Quoted(ADDONSHELF_BINARY) + " " + arguments + " >" +
                              Quoted(out.string()) + " 2>" + Quoted(err.string());
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Read(out), Read(err)};
}

// Every kind of bad command line exits 2 with one line that names the fault;
// --help and --version exit 0. The same codes stand in the manual page and
// in README's Options section.
TEST(ApplicationExitCodes, EveryBadCommandLineExitsTwoWithOneLineNamingTheFault) {
  TestSupport::TempTree root("exit-codes");
  const std::string assets = Quoted(std::string(ADDONSHELF_SOURCE_DIR) + "/assets");
  const struct {
    std::string arguments;
    int exitCode;
    std::string names;  // in the one line on stderr; empty: stderr stays empty
  } cases[] = {
      {"--frames abc", 2, "--frames: expected a whole number, 0 or more, got \"abc\""},
      {"--frames -3", 2, "--frames: expected a whole number"},
      {"--frames", 2, "--frames"},
      {"--width 10", 2, "--width: Value 10 not in range 200 to 8192"},
      {"--height 9000", 2, "--height"},
      {"--seed many", 2, "--seed"},
      {"--java-bridge jvm", 2, "--java-bridge"},
      {"--locale de", 2, "--locale requires --tour"},
      {"--bogus", 2, "--bogus"},
      {"stray", 2, "stray"},
      {"--safe-area 1,2", 2, "--safe-area: expected X,Y,W,H in pixels, got \"1,2\""},
      {"--tour " + Quoted((root.path() / "tour").string()) + " --locale zz --assets " + assets, 2,
       "--locale: no locale \"zz\""},
      {"--help", 0, ""},
      {"-h", 0, ""},
      {"--version", 0, ""},
      {"--check-assets --assets " + assets, 0, ""},
      {"--check-assets --assets " + Quoted((root.path() / "none").string()), 1, ""},
  };
  for (const auto& c : cases) {
    const Outcome run = RunBinary(c.arguments, root.path());
    EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << ": " << run.err;
    if (c.names.empty()) {
      EXPECT_EQ(run.err, "") << c.arguments;
      continue;
    }
    EXPECT_EQ(run.out, "") << c.arguments;
    EXPECT_EQ(run.err.rfind("addonshelf: ", 0), 0u) << c.arguments << ": " << run.err;
    EXPECT_NE(run.err.find(c.names), std::string::npos) << c.arguments << ": " << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1)
        << c.arguments << ": " << run.err;
  }

  AddonShelf::CommandLine target;
  const auto cli = AddonShelf::MakeCommandLine(target);
  const std::string page = AddonShelf::ManPage(*cli, AddonShelf::VersionText());
  const std::string readme = Read(fs::path(ADDONSHELF_SOURCE_DIR) / "README.md");
  const struct {
    int code;
    const char* manual;
    const char* readme;
  } documented[] = {
      {AddonShelf::kExitSuccess, "0: success", "| 0 | success"},
      {AddonShelf::kExitFailure, "1: the start, a script, the tour or \\-\\-check\\-assets failed",
       "| 1 | the start, a script, the tour or `--check-assets` failed"},
      {AddonShelf::kExitBadCommandLine, "2: a bad command line", "| 2 | a bad command line"},
  };
  for (const auto& d : documented) {
    EXPECT_NE(page.find(d.manual), std::string::npos) << d.code;
    EXPECT_NE(readme.find(d.readme), std::string::npos) << d.code;
  }
}

// --help fits a terminal: no line over 80 columns, every option's text
// beside its name or under it, none glued to its value.
TEST(ApplicationExitCodes, HelpIsLaidOutInColumns) {
  TestSupport::TempTree root("help");
  const Outcome run = RunBinary("--help", root.path());
  ASSERT_EQ(run.exitCode, 0);
  std::istringstream lines(run.out);
  std::string line;
  while (std::getline(lines, line)) {
    EXPECT_LE(line.size(), 80u) << line;
    EXPECT_EQ(line.find("Needs:"), std::string::npos) << line;
  }
  EXPECT_NE(run.out.find("  --locale CODE               With --tour: the language"),
            std::string::npos)
      << run.out;
}

}  // namespace

namespace {

// The first start speaks the session's language where we ship it; a
// language picked in the app before wins over it.
TEST(ApplicationStart, TheFirstStartSpeaksTheSessionsLanguageAndAStoredPickWins) {
  struct Case {
    const char* lang;
    const char* stored;  // the settings file's "locale", or null
    const char* modsButton;
  };
  const Case cases[] = {
      {"de_DE.UTF-8", nullptr, "Add-ons"},
      {"de_DE.UTF-8", "en", "Mods"},
      {"fr_FR.UTF-8", nullptr, "Mods"},
      {"C", nullptr, "Mods"},
  };
  for (const Case& c : cases) {
    TestSupport::TempTree root("first-language");
    if (c.stored)
      root.Write("data/settings.json", std::string("{\"locale\": \"") + c.stored + "\"}");
    root.Write("walk.script",
               std::string("wait 8\nexpect-text MainMenu/modsButton \"") + c.modsButton + "\"\n");
    int code = -1;
    const std::string output = TestSupport::RunAndCapture(
        {"/usr/bin/env", "-u", "LANGUAGE", "-u", "LC_ALL", "-u", "LC_MESSAGES",
         std::string("LANG=") + c.lang, ADDONSHELF_BINARY, "--headless", "--seed", "1", "--assets",
         std::string(ADDONSHELF_SOURCE_DIR) + "/assets", "--data-dir",
         (root.path() / "data").string(), "--script", (root.path() / "walk.script").string()},
        code);
    EXPECT_EQ(code, 0) << c.lang << (c.stored ? " stored " : "") << (c.stored ? c.stored : "")
                       << "\n"
                       << output;
  }
}

}  // namespace
