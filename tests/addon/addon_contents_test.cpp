// An add-on read as the game would import it: which parts it holds, of which
// kind and name, and what it holds that has no place.
#include "addon/addon_contents.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/scratch_dir.h"
#include "support/zip_writer.h"

namespace {

using Addon::AddonContents;
using Addon::ArchiveRefused;
using Addon::PackKind;
using Addon::ReadAddon;
using TestSupport::PackManifestJson;
using TestSupport::WriteZipEntries;
using TestSupport::ZipEntriesBytes;
using TestSupport::ZipEntry;

constexpr const char* kA = "a0000000-0000-4000-8000-00000000000a";
constexpr const char* kB = "b0000000-0000-4000-8000-00000000000b";

struct Part {
  PackKind kind;
  std::string root;
  std::string name;
  auto operator<=>(const Part&) const = default;
  friend void PrintTo(const Part& p, std::ostream* out) {
    *out << static_cast<int>(p.kind) << " " << p.root << " " << p.name;
  }
};

std::vector<Part> Parts(const AddonContents& contents) {
  std::vector<Part> parts;
  for (const auto& p : contents.parts) parts.push_back({p.kind, p.root, p.name});
  return parts;
}

TEST(AddonContentsTest, FindsEachPartWithItsKindAndName) {
  DesktopTest::ScratchDir dir;
  const struct {
    const char* what;
    std::string file;
    std::vector<ZipEntry> entries;
    std::vector<Part> parts;
    std::vector<std::string> notPlaced;
  } cases[] = {
      {"a behavior and a resource pack, a readme",
       "a.mcaddon",
       {{"BP/manifest.json", PackManifestJson(kA, {1, 0, 0}, "Guards", "data")},
        {"BP/sub/manifest.json", "its own, part of BP"},
        {"RP/manifest.json", PackManifestJson(kB, {1, 0, 0}, "Stones", "resources")},
        {"readme.txt", "hello"},
        {"docs/a.txt", "a"},
        {"docs/b.txt", "b"}},
       {{PackKind::Behavior, "BP", "Guards"}, {PackKind::Resources, "RP", "Stones"}},
       {"readme.txt (not part of any pack or world)", "docs (not part of any pack or world)"}},
      {"a world, its own packs belong to it; its name from levelname.txt",
       "w.mcworld",
       {{"level.dat", "L"},
        {"levelname.txt",
         "My \xC2\xA7"
         "cRed World\nsecond line"},
        {"behavior_packs/x/manifest.json", "not read"}},
       {{PackKind::World, "", "My Red World"}},
       {}},
      {"a world inside an add-on, named after its file without levelname.txt",
       "a.mcaddon",
       {{"Sky Island.mcworld", ZipEntriesBytes({{"level.dat", "L"}})}},
       {{PackKind::World, "Sky Island.mcworld", "Sky Island"}},
       {}},
      {"a world template and a skin pack",
       "t.mcaddon",
       {{"T.mctemplate",
         ZipEntriesBytes(
             {{"manifest.json", PackManifestJson(kA, {1, 0, 0}, "Temple", "world_template")},
              {"level.dat", "L"}})},
        {"S/manifest.json", PackManifestJson(kB, {1, 0, 0}, "pack.name", "skin_pack")},
        {"S/texts/en_US.lang", "skinpack.x=y\npack.name=Knights\t#\n"}},
       // The archive's own entries first, then those of the archives inside it.
       {{PackKind::Skins, "S", "Knights"}, {PackKind::WorldTemplate, "T.mctemplate", "Temple"}},
       {}},
      {"a pack of a kind no game folder holds, a template without its world",
       "o.mcaddon",
       {{"G/manifest.json", PackManifestJson(kA, {1, 0, 0}, "Gui", "interface")},
        {"T/manifest.json", PackManifestJson(kB, {1, 0, 0}, "Half", "world_template")},
        {"W/level.dat", "L"}},
       {{PackKind::World, "W", "W"}},
       {"Gui (a pack of type interface)", "Half (a world template without level.dat)"}},
  };
  for (const auto& c : cases) {
    const std::string file = dir.File(c.file);
    WriteZipEntries(file, c.entries);
    const AddonContents contents = ReadAddon(file);
    EXPECT_EQ(Parts(contents), c.parts) << c.what;
    EXPECT_EQ(contents.notPlaced, c.notPlaced) << c.what;
  }
}

TEST(AddonContentsTest, WhatCannotBeReadOrPlacedIsRefusedSayingWhy) {
  DesktopTest::ScratchDir dir;
  const std::string manifest = PackManifestJson(kA, {1, 0, 0}, "P", "data");
  // A valid manifest padded to just over 1 MiB: only its size is wrong.
  const std::string large = manifest + std::string((1 << 20) + 1 - manifest.size(), ' ');
  const struct {
    const char* what;
    std::vector<ZipEntry> entries;
    std::string reason;
  } cases[] = {
      {"manifest over 1 MiB", {{"P/manifest.json", large}}, "P/manifest.json is larger than"},
      {"manifest with // comments is read",
       {{"P/manifest.json", "// by hand\n" + manifest}, {"Q/manifest.json", "[1]"}},
       "Q/manifest.json: not a JSON object"},
      {"two packs, one uuid",
       {{"P/manifest.json", manifest}, {"Q/manifest.json", manifest}},
       "share the uuid " + std::string(kA)},
      {"nothing but loose files", {{"a.txt", "a"}}, "no pack or world in it"},
      {"nothing placeable",
       {{"G/manifest.json", PackManifestJson(kA, {1, 0, 0}, "Gui", "interface")}},
       "nothing in it can be placed: Gui (a pack of type interface)"},
  };
  for (const auto& c : cases) {
    const std::string file = dir.File("x.mcaddon");
    WriteZipEntries(file, c.entries);
    try {
      ReadAddon(file);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const ArchiveRefused& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
          << c.what << ": " << e.what();
    }
  }
  // At the bound exactly, the same manifest is read.
  WriteZipEntries(dir.File("ok.mcpack"), {{"manifest.json", large.substr(0, 1 << 20)}});
  EXPECT_EQ(ReadAddon(dir.File("ok.mcpack")).parts.size(), 1u);
}

TEST(AddonContentsTest, ShownNamesLoseMarkupColourCodesAndControlCharacters) {
  const struct {
    std::string raw, shown;
  } cases[] = {
      {"Castle", "Castle"},
      {"\xC2\xA7"
       "aGreen \xC2\xA7lBold",
       "Green Bold"},
      {"<b>Tag</b>", "bTag/b"},
      {"Line\nbreak\tand\x7f", "Linebreakand"},
      {"  padded  ", "padded"},
      {std::string(70, 'n'), std::string(60, 'n') + "…"},
      // Cut before a character, never inside one.
      {std::string(59, 'n') + "\xC3\xA9"
                              "e",
       std::string(59, 'n') + "…"},
  };
  for (const auto& c : cases) EXPECT_EQ(Addon::ShownName(c.raw), c.shown) << c.raw;
}

}  // namespace
