// The real binary's start: what a crashed run left half-written in the app's
// folders is cleaned up before anything else happens.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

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
