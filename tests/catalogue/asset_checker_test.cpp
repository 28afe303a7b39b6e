#include "catalogue/asset_checker.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/catalogue_fixtures.h"

namespace {

using Template_28::Core::CheckAssets;
using TestSupport::PngHeaderBytes;
using TestSupport::TempTree;

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\n";
  return out;
}

// A sound assets folder of two mods and one sub-mod in two locales.
void WriteSoundAssets(const TempTree& dir, const std::string& catalogue = {}) {
  dir.Write("catalogue.json", !catalogue.empty() ? catalogue : R"({
    "data": [
      {"fileName": "01_Castle.mcpack", "title": "Castle", "gallery": ["castle_1.png", "castle_2.png"]},
      {"fileName": "02_Bridge.mcaddon", "title": "Bridge", "gallery": ["bridge_1.png"]}
    ],
    "subMods": [{"fileName": "s1_Extra.mcpack"}]
  })");
  dir.Write("addons/01_Castle.mcpack", "zip");
  dir.Write("addons/02_Bridge.mcaddon", "zip");
  dir.Write("addons/s1_Extra.mcpack", "zip");
  dir.Write("gallery/castle_1.png", PngHeaderBytes(1280, 720));
  dir.Write("gallery/castle_2.png", PngHeaderBytes(720, 1280));
  dir.Write("gallery/bridge_1.png", PngHeaderBytes(1280, 960));
  dir.Write("locales/index.json",
            R"({"default": "en", "locales": [{"code": "en", "name": "English"},
                                             {"code": "de", "name": "Deutsch"}]})");
  dir.Write("locales/en.json", R"({"versions_1": "1.20+", "versions_2": "1.19+"})");
  dir.Write("locales/de.json", R"({"versions_1": "ab 1.20", "versions_2": "ab 1.19"})");
}

TEST(AssetChecker, ShippedAssetsPass) {
  const auto problems = CheckAssets(TestSupport::ShippedAssetsDir());
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(AssetChecker, SoundFolderPasses) {
  TempTree dir("assets");
  WriteSoundAssets(dir);
  const auto problems = CheckAssets(dir.str());
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(AssetChecker, NamesEachProblemWithListIndexAndFile) {
  namespace fs = std::filesystem;
  const std::string withEntry = R"({"data": [
      {"fileName": "01_Castle.mcpack", "gallery": ["castle_1.png", "castle_2.png"]},
      {"fileName": "02_Bridge.mcaddon", "gallery": ["bridge_1.png"]},
      ENTRY], "subMods": [{"fileName": "s1_Extra.mcpack"}]})";
  auto catalogueWith = [&](const std::string& entry) {
    std::string text = withEntry;
    text.replace(text.find("ENTRY"), 5, entry);
    return text;
  };
  const struct {
    const char* what;
    std::string catalogue;  // empty: the sound one
    std::function<void(const TempTree&)> breakIt;
    std::vector<std::string> expected;  // fragments of one problem line
  } cases[] = {
      {"add-on file missing",
       {},
       [](const TempTree& d) { fs::remove(d.path() / "addons/02_Bridge.mcaddon"); },
       {"data[1]", "02_Bridge.mcaddon", "missing"}},
      {"sub-mod file missing",
       {},
       [](const TempTree& d) { fs::remove(d.path() / "addons/s1_Extra.mcpack"); },
       {"subMods[0]", "s1_Extra.mcpack", "missing"}},
      {"not of the save-name form",
       catalogueWith(R"({"fileName": "Castle.mcpack", "gallery": ["castle_1.png"]})"),
       [](const TempTree& d) { d.Write("addons/Castle.mcpack", "zip"); },
       {"data[2]", "Castle.mcpack", "form"}},
      {"no dot after the underscore",
       catalogueWith(R"({"fileName": "03_Castle", "gallery": ["castle_1.png"]})"),
       [](const TempTree& d) { d.Write("addons/03_Castle", "zip"); },
       {"data[2]", "03_Castle", "form"}},
      {"path separator",
       catalogueWith(R"({"fileName": "03_sub/Castle.mcpack", "gallery": ["castle_1.png"]})"),
       [](const TempTree&) {},
       {"data[2]", "03_sub/Castle.mcpack", "path separator"}},
      {"backslash",
       catalogueWith(R"({"fileName": "03_a\\b.mcpack", "gallery": ["castle_1.png"]})"),
       [](const TempTree&) {},
       {"data[2]", "03_a\\b.mcpack", "path separator"}},
      {"dot-dot",
       catalogueWith(R"({"fileName": "03_..mcpack", "gallery": ["castle_1.png"]})"),
       [](const TempTree&) {},
       {"data[2]", "03_..mcpack", "\"..\""}},
      {"gallery picture missing",
       {},
       [](const TempTree& d) { fs::remove(d.path() / "gallery/castle_2.png"); },
       {"data[0]", "01_Castle.mcpack", "castle_2.png", "missing"}},
      {"gallery picture not a PNG",
       {},
       [](const TempTree& d) { d.Write("gallery/bridge_1.png", "GIF89a..."); },
       {"data[1]", "02_Bridge.mcaddon", "bridge_1.png", "not a PNG"}},
      {"gallery picture unreadable (a folder)",
       {},
       [](const TempTree& d) {
         fs::remove(d.path() / "gallery/bridge_1.png");
         fs::create_directories(d.path() / "gallery/bridge_1.png");
       },
       {"data[1]", "bridge_1.png"}},
      {"gallery picture outside the folder",
       catalogueWith(R"({"fileName": "03_C.mcpack", "gallery": ["../catalogue.json"]})"),
       [](const TempTree& d) { d.Write("addons/03_C.mcpack", "zip"); },
       {"data[2]", "03_C.mcpack", "../catalogue.json", "\"..\""}},
      {"empty gallery",
       catalogueWith(R"({"fileName": "03_C.mcpack", "gallery": []})"),
       [](const TempTree& d) {
         d.Write("addons/03_C.mcpack", "zip");
         d.Write("locales/en.json", R"({"versions_1": "a", "versions_2": "b", "versions_3": "c"})");
         d.Write("locales/de.json", R"({"versions_1": "a", "versions_2": "b", "versions_3": "c"})");
       },
       {"data[2]", "03_C.mcpack", "empty gallery"}},
      {"versions text missing in one locale",
       {},
       [](const TempTree& d) { d.Write("locales/de.json", R"({"versions_1": "ab 1.20"})"); },
       {"data[1]", "02_Bridge.mcaddon", "versions_2", "locales/de.json"}},
      {"locale file missing",
       {},
       [](const TempTree& d) { fs::remove(d.path() / "locales/de.json"); },
       {"locales/de.json"}},
      {"malformed catalogue",
       "{\n  \"data\": [\n    {\"fileName\": \"01_A.mcpack\"\n  ]\n}",
       [](const TempTree&) {},
       {"catalogue.json", "line 4"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempTree dir("assets");
    WriteSoundAssets(dir, c.catalogue);
    c.breakIt(dir);
    const auto problems = CheckAssets(dir.str());
    ASSERT_FALSE(problems.empty());
    bool found = false;
    for (const auto& line : problems) {
      bool all = true;
      for (const auto& fragment : c.expected) all = all && line.find(fragment) != std::string::npos;
      found = found || all;
    }
    EXPECT_TRUE(found) << Joined(problems);
  }
}

TEST(AssetChecker, ReportsEveryProblemNotJustTheFirst) {
  namespace fs = std::filesystem;
  TempTree dir("assets");
  WriteSoundAssets(dir);
  fs::remove(dir.path() / "addons/01_Castle.mcpack");
  fs::remove(dir.path() / "gallery/bridge_1.png");
  dir.Write("locales/en.json", R"({"versions_2": "1.19+"})");
  const auto problems = CheckAssets(dir.str());
  EXPECT_EQ(problems.size(), 3u) << Joined(problems);
}

}  // namespace
