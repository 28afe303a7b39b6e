#include "catalogue/asset_checker.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/sha256.h"
#include "support/catalogue_fixtures.h"
#include "support/hostile_addons.h"
#include "support/zip_writer.h"

namespace {

using Template_28::Core::CheckAssets;
using TestSupport::PngHeaderBytes;
using TestSupport::TempTree;
using TestSupport::WriteZip;
using TestSupport::ZipBytes;

// Puts one problem on each line for the failure messages, so that a failed check shows everything
// the checker reported.
std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& line : lines) out += line + "\n";
  return out;
}

// A pack manifest with the given header and module uuids.
std::string Manifest(const std::string& header, const std::string& module,
                     const std::string& extra = {}) {
  // The extra text goes in right after the closing bracket of the modules array, so it must begin
  // with a comma, as in , "dependencies": [...]. Left empty, the object simply closes.
  return R"({"format_version": 2, "header": {"name": "P", "uuid": ")" + header +
         R"(", "version": [1, 0, 0]}, "modules": [{"type": "resources", "uuid": ")" + module +
         R"(", "version": [1, 0, 0]}])" + extra + "}";
}

// These three have the version-4 form the checker asks for: the third group starts with 4 and the
// fourth with 8, 9, a or b, as in 4e3f and 9a21 here. The cases below break one of these digits at
// a time.
const std::string kUuidA = "0f8e2c1a-5b7d-4e3f-9a21-6c4d8b0e7f13";
const std::string kUuidB = "7d3b9e04-2f6a-4c81-b5d7-1e9a0c6f3b28";
const std::string kUuidC = "c2a4e6f8-1b3d-4f5a-8c7e-9d0b2a4c6e8f";

// Writes an add-on holding one pack with its manifest at the top level. An existing file of that
// name is replaced, which the cases use to change an add-on after its hash was taken.
void WritePack(const TempTree& dir, const std::string& name, const std::string& manifest) {
  WriteZip((dir.path() / "addons" / name).string(),
           {{"manifest.json", manifest}, {"pack_icon.png", PngHeaderBytes(16, 16)}});
}

// The catalogue text with each "SHA256-OF:<file>" replaced by the SHA-256 of
// that add-on file as it is in the folder now (left as it is when the file is
// not there yet).
std::string WithAddonHashes(const TempTree& dir, std::string text) {
  static const std::string kMark = "SHA256-OF:";
  // The search goes on one character further each time, because a mark whose file is missing stays
  // in the text and would otherwise be found again without end.
  for (auto at = text.find(kMark); at != std::string::npos; at = text.find(kMark, at + 1)) {
    // The file name runs from the mark to the closing quote: "SHA256-OF:01_Castle.mcpack" gives
    // addons/01_Castle.mcpack. A mark must therefore stand at the end of its JSON string.
    const auto end = text.find('"', at);
    const std::string file =
        (dir.path() / "addons" / text.substr(at + kMark.size(), end - at - kMark.size())).string();
    if (std::filesystem::is_regular_file(file)) {
      // Mark and file name are replaced together and the quotes are kept, so the value remains a
      // valid JSON string.
      text.replace(at, end - at, Platform::Sha256OfFile(file));
    }
  }
  return text;
}

// A sound assets folder of two mods and one sub-mod in two locales.
void WriteSoundAssets(const TempTree& dir, const std::string& catalogue = {}) {
  // The addons folder has to exist before the archives are written into it.
  std::filesystem::create_directories(dir.path() / "addons");
  WritePack(dir, "01_Castle.mcpack", Manifest(kUuidA, kUuidB));
  // An add-on whose behaviour pack depends on its resource pack.
  WriteZip(
      (dir.path() / "addons/02_Bridge.mcaddon").string(),
      {{"Bridge_RP/manifest.json",
        Manifest("1a2b3c4d-5e6f-4a8b-9c0d-1e2f3a4b5c6d", "2b3c4d5e-6f7a-4b9c-8d1e-2f3a4b5c6d7e")},
       {"Bridge_BP/manifest.json",
        Manifest("3c4d5e6f-7a8b-4c0d-ae1f-3a4b5c6d7e8f", "4d5e6f7a-8b9c-4d1e-bf2a-4b5c6d7e8f9a",
                 R"(, "dependencies": [{"uuid": "1a2b3c4d-5e6f-4a8b-9c0d-1e2f3a4b5c6d",
                                             "version": [1, 0, 0]}])")}});
  WritePack(dir, "s1_Extra.mcpack", Manifest(kUuidC, "5e6f7a8b-9c0d-4e2f-8a3b-5c6d7e8f9a0b"));
  // The catalogue is written after the three archives so that their hashes can be filled in. A
  // caller's text takes the place of the built-in one and goes through the same replacement, so it
  // may use the marks too.
  dir.Write("catalogue.json", WithAddonHashes(dir, !catalogue.empty() ? catalogue : R"({
    "data": [
      {"fileName": "01_Castle.mcpack", "title": {"en": "Castle", "de": "Burg"},
       "summary": {"en": "Stone walls", "de": "Steinmauern"},
       "gallery": ["castle_1.png", "castle_2.png"], "sha256": "SHA256-OF:01_Castle.mcpack"},
      {"fileName": "02_Bridge.mcaddon", "title": {"en": "Bridge", "de": "Brücke"},
       "gallery": ["bridge_1.png"], "sha256": "SHA256-OF:02_Bridge.mcaddon"}
    ],
    "subMods": [{"fileName": "s1_Extra.mcpack", "sha256": "SHA256-OF:s1_Extra.mcpack"}]
  })"));
  dir.Write("gallery/castle_1.png", PngHeaderBytes(1280, 720));
  dir.Write("gallery/castle_2.png", PngHeaderBytes(720, 1280));
  dir.Write("gallery/bridge_1.png", PngHeaderBytes(1280, 960));
  // Listing German beside English is what makes a translation required: a title given as separate
  // texts must then have both.
  dir.Write("locales/index.json",
            R"({"default": "en", "locales": [{"code": "en", "name": "English"},
                                             {"code": "de", "name": "Deutsch"}]})");
  // Each mod needs a versions text under its list position plus one, so data[0] uses versions_1
  // and data[1] uses versions_2. The two mods here need just these two keys in each locale.
  dir.Write("locales/en.json", R"({"versions_1": "1.20+", "versions_2": "1.19+"})");
  dir.Write("locales/de.json", R"({"versions_1": "ab 1.20", "versions_2": "ab 1.19"})");
}

TEST(AssetChecker, ShippedAssetsPass) {
  const auto problems = CheckAssets(TestSupport::ShippedAssetsDir());
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

// This is the baseline for the table below. Those cases ask only for one matching line, so a fault
// in the shared folder itself would go unnoticed there.
TEST(AssetChecker, SoundFolderPasses) {
  TempTree dir("assets");
  WriteSoundAssets(dir);
  const auto problems = CheckAssets(dir.str());
  EXPECT_TRUE(problems.empty()) << Joined(problems);
}

TEST(AssetChecker, NamesEachProblemWithListIndexAndFile) {
  namespace fs = std::filesystem;
  const std::string withEntry = R"({"data": [
      {"fileName": "01_Castle.mcpack", "gallery": ["castle_1.png", "castle_2.png"],
       "sha256": "SHA256-OF:01_Castle.mcpack"},
      {"fileName": "02_Bridge.mcaddon", "gallery": ["bridge_1.png"],
       "sha256": "SHA256-OF:02_Bridge.mcaddon"},
      ENTRY], "subMods": [{"fileName": "s1_Extra.mcpack", "sha256": "SHA256-OF:s1_Extra.mcpack"}]})";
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
       [](const TempTree& d) { WritePack(d, "Castle.mcpack", Manifest(kUuidA, kUuidB)); },
       {"data[2]", "Castle.mcpack", "form"}},
      {"no dot after the underscore",
       catalogueWith(R"({"fileName": "03_Castle", "gallery": ["castle_1.png"]})"),
       [](const TempTree& d) { WritePack(d, "03_Castle", Manifest(kUuidA, kUuidB)); },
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
       [](const TempTree& d) { WritePack(d, "03_C.mcpack", Manifest(kUuidA, kUuidB)); },
       {"data[2]", "03_C.mcpack", "../catalogue.json", "\"..\""}},
      {"empty gallery",
       catalogueWith(R"({"fileName": "03_C.mcpack", "gallery": []})"),
       [](const TempTree& d) {
         WritePack(d, "03_C.mcpack", Manifest(kUuidA, kUuidB));
         d.Write("locales/en.json", R"({"versions_1": "a", "versions_2": "b", "versions_3": "c"})");
         d.Write("locales/de.json", R"({"versions_1": "a", "versions_2": "b", "versions_3": "c"})");
       },
       {"data[2]", "03_C.mcpack", "empty gallery"}},
      {"versions text missing in one locale",
       {},
       [](const TempTree& d) { d.Write("locales/de.json", R"({"versions_1": "ab 1.20"})"); },
       {"data[1]", "02_Bridge.mcaddon", "versions_2", "locales/de.json"}},
      {"a title without its German translation",
       {},
       [](const TempTree& d) {
         d.Write("catalogue.json", R"({"data": [
             {"fileName": "01_Castle.mcpack", "title": {"en": "Castle"}, "gallery": ["castle_1.png"]},
             {"fileName": "02_Bridge.mcaddon", "title": {"en": "Bridge", "de": "Brücke"},
              "gallery": ["bridge_1.png"]}]})");
       },
       {"data[0]", "01_Castle.mcpack", "\"title\"", "no translation for de"}},
      {"a summary written in English only, as one text",
       {},
       [](const TempTree& d) {
         d.Write("catalogue.json", R"({"data": [
             {"fileName": "01_Castle.mcpack", "title": {"en": "Castle", "de": "Burg"},
              "summary": "Stone walls", "gallery": ["castle_1.png"]},
             {"fileName": "02_Bridge.mcaddon", "gallery": ["bridge_1.png"]}]})");
       },
       {"data[0]", "01_Castle.mcpack", "\"summary\"", "no translation for de"}},
      {"a description without the English fallback",
       {},
       [](const TempTree& d) {
         d.Write("catalogue.json", R"({"data": [
             {"fileName": "01_Castle.mcpack", "description": {"de": "Mauern"},
              "gallery": ["castle_1.png"]},
             {"fileName": "02_Bridge.mcaddon", "gallery": ["bridge_1.png"]}]})");
       },
       {"data[0]", "01_Castle.mcpack", "\"description\"", "no translation for en"}},
      {"an empty translation",
       {},
       [](const TempTree& d) {
         d.Write("catalogue.json", R"({"data": [
             {"fileName": "01_Castle.mcpack", "title": {"en": "Castle", "de": ""},
              "gallery": ["castle_1.png"]},
             {"fileName": "02_Bridge.mcaddon", "gallery": ["bridge_1.png"]}]})");
       },
       {"data[0]", "01_Castle.mcpack", "\"title\"", "empty in de"}},
      {"a manifest uuid of the name-based form (version 5)",
       {},
       [](const TempTree& d) {
         WritePack(d, "01_Castle.mcpack", Manifest("0f8e2c1a-5b7d-5e3f-9a21-6c4d8b0e7f13", kUuidB));
       },
       {"data[0]", "01_Castle.mcpack", "manifest.json", "header uuid", "version-4"}},
      {"a dependency uuid of the wrong variant",
       {},
       [](const TempTree& d) {
         WriteZip(
             (d.path() / "addons/02_Bridge.mcaddon").string(),
             {{"Bridge_BP/manifest.json",
               Manifest(
                   kUuidA, kUuidB,
                   R"(, "dependencies": [{"uuid": "1a2b3c4d-5e6f-4a8b-7c0d-1e2f3a4b5c6d"}])")}});
       },
       {"data[1]", "02_Bridge.mcaddon", "Bridge_BP/manifest.json", "dependencies[0]"}},
      {"a bad uuid in a pack nested inside an .mcaddon",
       {},
       [](const TempTree& d) {
         WriteZip(
             (d.path() / "addons/02_Bridge.mcaddon").string(),
             {{"Bridge_RP.mcpack", ZipBytes({{"manifest.json", Manifest(kUuidA, "not-a-uuid")}})}});
       },
       {"data[1]", "02_Bridge.mcaddon", "Bridge_RP.mcpack/manifest.json", "modules[0]"}},
      {"a sub-mod's manifest is checked too",
       {},
       [](const TempTree& d) { WritePack(d, "s1_Extra.mcpack", Manifest(kUuidA, "")); },
       {"subMods[0]", "s1_Extra.mcpack", "modules[0]"}},
      {"an add-on file that is no zip",
       {},
       [](const TempTree& d) { d.Write("addons/01_Castle.mcpack", "PK but no archive"); },
       {"data[0]", "01_Castle.mcpack", "not a readable zip"}},
      {"an add-on without a manifest",
       {},
       [](const TempTree& d) {
         WriteZip((d.path() / "addons/01_Castle.mcpack").string(), {{"textures/a.png", "x"}});
       },
       {"data[0]", "01_Castle.mcpack", "no manifest.json"}},
      {"no hash of the add-on file",
       catalogueWith(R"({"fileName": "03_C.mcpack", "gallery": ["castle_1.png"]})"),
       [](const TempTree& d) { WritePack(d, "03_C.mcpack", Manifest(kUuidA, kUuidB)); },
       {"data[2]", "03_C.mcpack", "no \"sha256\""}},
      {"a hash that is not one",
       catalogueWith(
           R"({"fileName": "03_C.mcpack", "gallery": ["castle_1.png"], "sha256": "c0ffee"})"),
       [](const TempTree& d) { WritePack(d, "03_C.mcpack", Manifest(kUuidA, kUuidB)); },
       {"data[2]", "03_C.mcpack", "\"sha256\" is not 64 hexadecimal digits"}},
      {"add-on file changed since its hash was written",
       {},
       [](const TempTree& d) { WritePack(d, "02_Bridge.mcaddon", Manifest(kUuidA, kUuidB)); },
       {"data[1]", "02_Bridge.mcaddon", "does not match its \"sha256\""}},
      {"sub-mod file changed since its hash was written",
       {},
       [](const TempTree& d) { WritePack(d, "s1_Extra.mcpack", Manifest(kUuidB, kUuidA)); },
       {"subMods[0]", "s1_Extra.mcpack", "does not match its \"sha256\""}},
      {"locale file missing",
       {},
       [](const TempTree& d) { fs::remove(d.path() / "locales/de.json"); },
       {"locales/de.json"}},
      {"malformed catalogue",
       "{\n  \"data\": [\n    {\"fileName\": \"01_A.mcpack\"\n  ]\n}",
       [](const TempTree&) {},
       {"catalogue.json", "line 4"}},
      {"value of the wrong type in the catalogue",
       "{\"data\": [\n  {\"fileName\": 5}]}",
       [](const TempTree&) {},
       {"catalogue.json: line 2: data[0].fileName: expected a file name, found a number"}},
      {"catalogue is a FIFO",
       {},
       [](const TempTree& d) {
         fs::remove(d.path() / "catalogue.json");
         ASSERT_EQ(::mkfifo((d.path() / "catalogue.json").c_str(), 0600), 0);
       },
       {"catalogue.json: not a regular file (a FIFO)"}},
      {"no save name: nothing before the underscore",
       catalogueWith(R"({"fileName": "_Castle.mcpack", "gallery": ["castle_1.png"]})"),
       [](const TempTree& d) { d.Write("addons/_Castle.mcpack", "zip"); },
       {"data[2]", "_Castle.mcpack", "no save name"}},
      {"file name with a line break",
       catalogueWith(R"({"fileName": "03_C\nForged line.mcpack", "gallery": ["castle_1.png"]})"),
       [](const TempTree&) {},
       {"data[2] 03_C\\nForged line.mcpack: file name holds a control character"}},
      {"file name with a NUL",
       catalogueWith(R"({"fileName": "03_C\u0000.mcpack", "gallery": ["castle_1.png"]})"),
       [](const TempTree&) {},
       {"data[2] 03_C\\x00.mcpack: file name holds a control character"}},
      {"gallery picture too large to decode",
       {},
       [](const TempTree& d) { d.Write("gallery/bridge_1.png", PngHeaderBytes(30000, 30000)); },
       {"data[1]", "bridge_1.png", "30000 x 30000 pixels: more than the 8192 per side"}},
      {"malformed locale file",
       {},
       [](const TempTree& d) { d.Write("locales/de.json", "{\n\"versions_1\": \"a\",,}"); },
       {"locales/de.json: line 2: not valid JSON"}},
      {"versions text that is not a text",
       {},
       [](const TempTree& d) {
         d.Write("locales/de.json", "{\"versions_1\": \"a\",\n \"versions_2\": 2}");
       },
       {"data[1]", "locales/de.json: line 2: versions_2: expected a text, found a number"}},
      // The mods' texts in their own tables, as the app ships them.
      {"versions text missing in a locale's mods table",
       {},
       [](const TempTree& d) {
         d.Write("locales/en.json", "{}");
         d.Write("locales/de.json", "{}");
         d.Write("locales/mods/en.json", R"({"versions_1": "1.20+", "versions_2": "1.19+"})");
         d.Write("locales/mods/de.json", R"({"versions_1": "ab 1.20"})");
       },
       {"data[1]", "02_Bridge.mcaddon", "versions_2", "locales/mods/de.json"}},
      {"malformed mods table",
       {},
       [](const TempTree& d) { d.Write("locales/mods/de.json", "{\n\"versions_1\": \"a\",,}"); },
       {"locales/mods/de.json: line 2: not valid JSON"}},
      {"mods table that is not an object",
       {},
       [](const TempTree& d) { d.Write("locales/mods/de.json", "[\"versions_1\"]"); },
       {"locales/mods/de.json", "an object of texts"}},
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

// The checker reads add-ons as the installer does: whatever the installer
// refuses, it names.
TEST(AssetChecker, NamesEveryHostileAddonTheInstallerRefuses) {
  for (const auto& hostile : TestSupport::HostileAddons()) {
    SCOPED_TRACE(hostile.what);
    TempTree dir("assets");
    WriteSoundAssets(dir);
    dir.Write("addons/01_Castle.mcpack", hostile.bytes);
    const auto problems = CheckAssets(dir.str());
    bool found = false;
    for (const auto& line : problems) {
      found = found || (line.rfind("data[0] 01_Castle.mcpack: add-on file: ", 0) == 0 &&
                        line.find(hostile.reason) != std::string::npos);
    }
    EXPECT_TRUE(found) << Joined(problems);
  }
}

// Comments in a manifest are read by the one reader, here as in the
// installer; what the installer would leave out is named.
TEST(AssetChecker, ReadsManifestsAsTheInstallerDoes) {
  TempTree dir("assets");
  WriteSoundAssets(dir);
  WriteZip((dir.path() / "addons/s1_Extra.mcpack").string(),
           {{"manifest.json", "// written by hand\n" + Manifest(kUuidC, kUuidA)},
            {"pack_icon.png", PngHeaderBytes(16, 16)}});
  auto problems = CheckAssets(dir.str());
  for (const auto& line : problems) {
    EXPECT_EQ(line.find("manifest"), std::string::npos) << line;
  }
  WriteZip((dir.path() / "addons/s1_Extra.mcpack").string(),
           {{"P/manifest.json", Manifest(kUuidC, kUuidA)}, {"notes.txt", "x"}});
  problems = CheckAssets(dir.str());
  bool found = false;
  for (const auto& line : problems) {
    found = found || line ==
                         "subMods[0] s1_Extra.mcpack: add-on file: not placed by the "
                         "installer: notes.txt (not part of any pack or world)";
  }
  EXPECT_TRUE(found) << Joined(problems);
}

TEST(AssetChecker, ReportsEveryProblemNotJustTheFirst) {
  namespace fs = std::filesystem;
  TempTree dir("assets");
  WriteSoundAssets(dir);
  // The three changes are independent and each costs one line: the file of data[0], the picture of
  // data[1] and the English versions_1 text. The absent add-on adds no second line about its hash.
  fs::remove(dir.path() / "addons/01_Castle.mcpack");
  fs::remove(dir.path() / "gallery/bridge_1.png");
  dir.Write("locales/en.json", R"({"versions_2": "1.19+"})");
  const auto problems = CheckAssets(dir.str());
  // The exact count fails in both directions: with fewer lines if the checker stops early, and
  // with more if it reports one problem twice.
  EXPECT_EQ(problems.size(), 3u) << Joined(problems);
}

}  // namespace
