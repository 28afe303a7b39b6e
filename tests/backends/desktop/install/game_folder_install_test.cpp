// Installing add-on files straight into a Bedrock game folder: packs land in
// the folder of their kind, installed versions are respected, and unsafe or
// broken archives are refused before a byte is written anywhere.
#include "backends/desktop/install/game_folder_install.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/log.h"
#include "support/hostile_addons.h"
#include "support/scratch_dir.h"
#include "support/zip_writer.h"

namespace {

namespace fs = std::filesystem;
using Addon::ArchiveLimits;
using DesktopTest::ScratchDir;
using Platform::FileOpenResult;
using Platform::PackKind;
using Platform::Desktop::GameFolderTransaction;
using Platform::Desktop::InstallAddonPacks;
using Platform::Desktop::InstallSteps;
using Platform::Desktop::RecoverGameFolder;
using TestSupport::PackManifestJson;
using TestSupport::WithDamagedData;
using TestSupport::WithRecordedSize;
using TestSupport::WriteZipEntries;
using TestSupport::ZipEntriesBytes;
using TestSupport::ZipEntry;
using Outcome = FileOpenResult::Outcome;

constexpr const char* kBp = "b0000000-0000-4000-8000-00000000000b";
constexpr const char* kRp = "a0000000-0000-4000-8000-00000000000a";

// Every path below a folder with the content of each file ("/" for folders).
std::map<std::string, std::string> Tree(const std::string& root) {
  std::map<std::string, std::string> tree;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const std::string rel = fs::relative(it->path(), root).string();
    if (it->is_symlink()) {
      tree[rel] = "-> " + fs::read_symlink(it->path()).string();
    } else if (it->is_directory()) {
      tree[rel] = "/";
    } else {
      std::ifstream in(it->path(), std::ios::binary);
      tree[rel] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return tree;
}

std::vector<ZipEntry> Pack(const std::string& folder, const std::string& uuid,
                           std::vector<int> version, const std::string& name,
                           const std::string& type, const std::string& marker) {
  return {{folder + "manifest.json", PackManifestJson(uuid, version, name, type)},
          {folder + "pack_icon.png", "icon of " + name},
          {folder + "texts/en_US.lang", "marker=" + marker}};
}

std::vector<ZipEntry> Addon(std::vector<int> version, const std::string& marker) {
  auto entries = Pack("Castle_BP/", kBp, version, "Castle Guards", "data", marker);
  auto rp = Pack("Castle_RP/", kRp, version, "Castle Stones", "resources", marker);
  entries.insert(entries.end(), rp.begin(), rp.end());
  return entries;
}

class GameFolderInstallTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directories(game); }

  FileOpenResult Install(const std::vector<ZipEntry>& entries, const ArchiveLimits& limits = {},
                         InstallSteps& steps = InstallSteps::System()) {
    const std::string file = dir.File("in/addon.mcaddon");
    fs::create_directories(dir.File("in"));
    WriteZipEntries(file, entries);
    return InstallAddonPacks(file, game, limits, steps);
  }

  ScratchDir dir;
  std::string game = dir.File("mcpelauncher/games/com.mojang");
};

TEST_F(GameFolderInstallTest, PacksLandInTheFolderOfTheirKind) {
  const FileOpenResult result = Install(Addon({1, 0, 0}, "first"));
  ASSERT_EQ(result.outcome, Outcome::Installed) << result.reason;
  EXPECT_EQ(result.installed, (std::vector<std::string>{"Castle Guards (behavior_packs)",
                                                        "Castle Stones (resource_packs)"}));
  EXPECT_EQ(result.installedInto, (std::vector<std::string>{"behavior_packs", "resource_packs"}));
  EXPECT_TRUE(result.kept.empty());
  EXPECT_TRUE(result.notPlaced.empty());
  EXPECT_EQ(result.folder, game);
  ASSERT_EQ(result.placed.size(), 2u);
  EXPECT_EQ(result.placed[0].name, "Castle Guards");
  EXPECT_EQ(result.placed[0].kind, Platform::PackKind::Behavior);
  EXPECT_EQ(result.placed[0].path, game + "/behavior_packs/Castle_BP");
  EXPECT_EQ(result.placed[1].name, "Castle Stones");
  EXPECT_EQ(result.placed[1].kind, Platform::PackKind::Resources);
  EXPECT_EQ(result.placed[1].path, game + "/resource_packs/Castle_RP");

  const auto tree = Tree(game);
  EXPECT_EQ(tree.at("behavior_packs/Castle_BP/texts/en_US.lang"), "marker=first");
  EXPECT_EQ(tree.at("behavior_packs/Castle_BP/pack_icon.png"), "icon of Castle Guards");
  EXPECT_EQ(tree.at("resource_packs/Castle_RP/texts/en_US.lang"), "marker=first");
  EXPECT_NE(tree.at("resource_packs/Castle_RP/manifest.json").find(kRp), std::string::npos);
  for (const auto& [path, content] : tree) {
    EXPECT_EQ(path.find(".addonshelf-"), std::string::npos)
        << "a temporary folder was left: " << path;
  }
  EXPECT_EQ(fs::status(game + "/behavior_packs/Castle_BP").permissions() & fs::perms::others_read,
            fs::perms::others_read);
}

// A .mcpack with its manifest at the top, and packs packed inside an add-on.
TEST_F(GameFolderInstallTest, SinglePacksAndPacksInsideAnAddonAreUnpackedAsFolders) {
  FileOpenResult result = Install(Pack("", kRp, {1, 0, 0}, "Lush Trees", "resources", "top"));
  ASSERT_EQ(result.outcome, Outcome::Installed) << result.reason;
  EXPECT_EQ(Tree(game).at("resource_packs/Lush_Trees/texts/en_US.lang"), "marker=top");

  const std::string bp = ZipEntriesBytes(Pack("", kBp, {2, 0, 0}, "Extras", "script", "nested"));
  result = Install({{"Extras_BP.mcpack", bp}, {"readme.txt", "not part of any pack"}});
  ASSERT_EQ(result.outcome, Outcome::Installed) << result.reason;
  const auto tree = Tree(game);
  EXPECT_EQ(tree.at("behavior_packs/Extras_BP/texts/en_US.lang"), "marker=nested");
  EXPECT_EQ(tree.count("behavior_packs/readme.txt") + tree.count("readme.txt"), 0u);
  EXPECT_EQ(result.notPlaced,
            std::vector<std::string>{"readme.txt (not part of any pack or world)"});
}

TEST_F(GameFolderInstallTest, InstalledVersionsDecideWhatIsReplaced) {
  ASSERT_EQ(Install(Addon({1, 2, 0}, "first")).outcome, Outcome::Installed);
  const std::string lang = game + "/behavior_packs/Castle_BP/texts/en_US.lang";

  struct Case {
    const char* what;
    std::vector<int> version;
    Outcome outcome;
    std::string marker;  // what the installed pack holds afterwards
  };
  const std::vector<Case> cases = {
      {"same version", {1, 2, 0}, Outcome::AlreadyInstalled, "marker=first"},
      {"older version", {1, 1, 9}, Outcome::AlreadyInstalled, "marker=first"},
      {"newer version", {1, 10, 0}, Outcome::Installed, "marker=newer version"},
  };
  for (const auto& c : cases) {
    const FileOpenResult result = Install(Addon(c.version, c.what));
    EXPECT_EQ(result.outcome, c.outcome) << c.what << ": " << result.reason;
    std::ifstream in(lang);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), c.marker) << c.what;
  }
  // The newer one took the older one's place; no second copy appeared.
  EXPECT_EQ(Tree(game + "/behavior_packs").count("Castle_BP_b0000000"), 0u);
  int packs = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(game + "/behavior_packs"))
    ++packs;
  EXPECT_EQ(packs, 1);

  const FileOpenResult again = Install(Addon({1, 10, 0}, "again"));
  EXPECT_EQ(again.outcome, Outcome::AlreadyInstalled);
  EXPECT_EQ(again.kept, (std::vector<std::string>{"Castle Guards 1.10.0", "Castle Stones 1.10.0"}));
}

TEST_F(GameFolderInstallTest, ANewPackBesideAKeptOneIsInstalledAndBothAreReported) {
  ASSERT_EQ(
      Install(Pack("Castle_RP/", kRp, {1, 0, 0}, "Castle Stones", "resources", "old")).outcome,
      Outcome::Installed);
  const FileOpenResult result = Install(Addon({1, 0, 0}, "new"));
  ASSERT_EQ(result.outcome, Outcome::Installed) << result.reason;
  EXPECT_EQ(result.installed, std::vector<std::string>{"Castle Guards (behavior_packs)"});
  EXPECT_EQ(result.kept, std::vector<std::string>{"Castle Stones 1.0.0"});
  EXPECT_EQ(Tree(game).at("resource_packs/Castle_RP/texts/en_US.lang"), "marker=old");
}

TEST_F(GameFolderInstallTest, AFolderOfAnotherPackKeepsItsNameAndTheNewOneGetsItsOwn) {
  fs::create_directories(game + "/behavior_packs/Castle_BP");
  std::ofstream(game + "/behavior_packs/Castle_BP/mine.txt") << "the user's own";
  const FileOpenResult result = Install(Addon({1, 0, 0}, "new"));
  ASSERT_EQ(result.outcome, Outcome::Installed) << result.reason;
  const auto tree = Tree(game);
  EXPECT_EQ(tree.at("behavior_packs/Castle_BP/mine.txt"), "the user's own");
  EXPECT_EQ(tree.count("behavior_packs/Castle_BP/manifest.json"), 0u);
  EXPECT_EQ(tree.at("behavior_packs/Castle_BP_b0000000/texts/en_US.lang"), "marker=new");
}

// A step that fails after unpacking began takes every pack of this install
// back out and leaves what was there.
TEST_F(GameFolderInstallTest, AFailureHalfwayLeavesTheGameFolderAsItWas) {
  std::ofstream(game + "/resource_packs") << "a file where a folder should be";
  const auto before = Tree(game);
  const FileOpenResult result = Install(Addon({1, 0, 0}, "x"));
  EXPECT_EQ(result.outcome, Outcome::Failed);
  EXPECT_EQ(result.failure, FileOpenResult::Failure::Other) << result.reason;
  EXPECT_FALSE(result.reason.empty());
  auto after = Tree(game);
  after.erase("behavior_packs");  // made for the pack, empty again
  EXPECT_EQ(after, before);
}

// What a crashed install leaves in the packs folders: a pack unpacked but
// never named goes; an older version moved aside comes back under a name of
// its own unless another copy of it is there; a folder a running install
// holds is left alone.
TEST_F(GameFolderInstallTest, TheNextInstallClearsWhatACrashedOneLeft) {
  const std::string bp = game + "/behavior_packs";
  const std::string rp = game + "/resource_packs";
  auto write = [](const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
  };
  const std::string other = "c0000000-0000-4000-8000-00000000000c";
  const std::string again = "d0000000-0000-4000-8000-00000000000d";
  // Half-unpacked, never named.
  write(bp + "/.addonshelf-new-a1b2c3/manifest.json",
        PackManifestJson(kBp, {2, 0, 0}, "x", "data"));
  // Moved aside with nothing in its place: the only copy of a pack.
  write(rp + "/.addonshelf-old-d4e5f6/manifest.json",
        PackManifestJson(other, {1, 0, 0}, "Lanterns", "resources"));
  // Moved aside while its replacement did take a name.
  write(rp + "/.addonshelf-old-g7h8i9/manifest.json",
        PackManifestJson(again, {1, 0, 0}, "Bells", "resources"));
  write(rp + "/Bells/manifest.json", PackManifestJson(again, {2, 0, 0}, "Bells", "resources"));
  // Someone else's dot folder, and a folder a running install holds.
  write(bp + "/.hidden/keep.txt", "not ours");
  write(bp + "/.addonshelf-new-j0k1l2/manifest.json", "being written");
  const int held = ::open((bp + "/.addonshelf-new-j0k1l2").c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  ASSERT_EQ(Install(Addon({1, 0, 0}, "fresh")).outcome, Outcome::Installed);
  ::close(held);

  auto names = [](const std::string& folder) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
    return out;
  };
  EXPECT_EQ(names(bp), (std::set<std::string>{".addonshelf-new-j0k1l2", ".hidden", "Castle_BP"}));
  EXPECT_EQ(names(rp), (std::set<std::string>{"Bells", "Castle_RP", "Lanterns"}));
  EXPECT_NE(Tree(rp + "/Lanterns").at("manifest.json").find(other), std::string::npos)
      << "the only copy of a pack is never lost";
}

// Archives that must never be unpacked. The scratch folder holds both the
// add-on and the game folder; nothing in it may change.
TEST_F(GameFolderInstallTest, UnsafeOrBrokenArchivesAreRefusedWithNothingWritten) {
  const std::string outside = dir.File("evil.txt");
  auto withPack = [](std::vector<ZipEntry> extra) {
    auto entries = Pack("P/", kBp, {1, 0, 0}, "P", "data", "x");
    entries.insert(entries.end(), extra.begin(), extra.end());
    return entries;
  };
  ArchiveLimits small;
  small.maxEntryBytes = 1000;
  small.maxTotalBytes = 3000;
  small.maxEntries = 6;
  struct Case {
    const char* what;
    std::vector<ZipEntry> entries;
    std::string reason;  // a part of the reason given
  };
  const std::vector<Case> cases = {
      {"zip slip", withPack({{"P/../../../../evil.txt", "pwned"}}), "leaving its folder"},
      {"zip slip with backslashes", withPack({{"P\\..\\..\\..\\..\\evil.txt", "pwned"}}),
       "leaving its folder"},
      {"absolute path", withPack({{outside, "pwned"}}), "absolute path"},
      {"drive letter", withPack({{"C:/evil.txt", "pwned"}}), "absolute path"},
      {"symbolic link", withPack({{"P/link", outside, 0120777}}), "symbolic link"},
      {"named pipe", withPack({{"P/pipe", "", 010644}}), "special file"},
      {"control character", withPack({{"P/a\nb.txt", "x"}}), "control character"},
      {"oversize entry", withPack({{"P/big.bin", std::string(1001, 'x')}}), "larger than 1000"},
      {"oversize total",
       withPack({{"P/a.bin", std::string(950, 'a')},
                 {"P/b.bin", std::string(950, 'b')},
                 {"P/c.bin", std::string(950, 'c')}}),
       "larger than 3000"},
      {"too many entries", withPack({{"P/1", ""}, {"P/2", ""}, {"P/3", ""}, {"P/4", ""}}),
       "more than 6 entries"},
      {"duplicate uuid",
       [] {
         auto entries = Pack("A/", kBp, {1, 0, 0}, "A", "data", "a");
         auto twin = Pack("B/", kBp, {1, 0, 0}, "B", "resources", "b");
         entries.insert(entries.end(), twin.begin(), twin.end());
         return entries;
       }(),
       "share the uuid"},
      {"one name twice", withPack({{"P/a.txt", "1"}, {"P\\a.txt", "2"}}), "two entries named"},
      {"a file and a folder of one name", withPack({{"P/a", "1"}, {"P/a/b", "2"}}),
       "share the name"},
      {"unsafe pack inside an add-on",
       {{"Inner.mcpack", ZipEntriesBytes(withPack({{"../../../../../evil.txt", "pwned"}}))}},
       "leaving its folder"},
      {"no manifest", {{"P/pack_icon.png", "icon"}}, "no pack"},
      {"manifest without uuid",
       {{"P/manifest.json", R"({"header": {"version": [1,0,0]}})"}},
       "uuid"},
      {"manifest with a bad version",
       {{"P/manifest.json", PackManifestJson(kBp, {1, 0}, "P", "data")}},
       "version"},
      {"a pack of a kind no game folder holds",
       {{"P/manifest.json", PackManifestJson(kBp, {1, 0, 0}, "P", "interface")}},
       "P (a pack of type interface)"},
      {"encrypted entry", withPack({{"P/secret.bin", "x", 0, true}}), "encrypted entry"},
      {"an entry longer than recorded",
       {{"P.mcpack", WithRecordedSize(ZipEntriesBytes(Pack("", kBp, {1, 0, 0}, "P", "data", "x")),
                                      "texts/en_US.lang", 3)}},
       "longer than recorded"},
      {"damaged data",
       {{"P.mcpack",
         WithDamagedData(ZipEntriesBytes(withPack({{"P/z.bin", std::string(900, 'z')}})),
                         "P/z.bin")}},
       "P/z.bin"},
  };
  for (const auto& c : cases) {
    const auto before = Tree(dir.path());
    const std::string file = dir.File("addon.mcaddon");
    WriteZipEntries(file, c.entries);
    const auto withArchive = Tree(dir.path());
    const FileOpenResult result = InstallAddonPacks(file, game, small);
    EXPECT_EQ(result.outcome, Outcome::Refused) << c.what;
    EXPECT_NE(result.reason.find(c.reason), std::string::npos) << c.what << ": " << result.reason;
    EXPECT_EQ(Tree(dir.path()), withArchive) << c.what << ": something was written";
    EXPECT_FALSE(fs::exists(outside)) << c.what;
    fs::remove(file);
    EXPECT_EQ(Tree(dir.path()), before) << c.what;
  }

  std::ofstream(dir.File("not-a-zip.mcpack")) << "PK but not really";
  const FileOpenResult result = InstallAddonPacks(dir.File("not-a-zip.mcpack"), game);
  EXPECT_EQ(result.outcome, Outcome::Refused);
  EXPECT_NE(result.reason.find("zip"), std::string::npos) << result.reason;
  EXPECT_TRUE(Tree(game).empty());
}

// With the default limits: every add-on on the shared hostile list is
// refused, and nothing in the scratch folder changes.
TEST_F(GameFolderInstallTest, EveryHostileAddonIsRefusedWithNothingWritten) {
  for (const auto& hostile : TestSupport::HostileAddons()) {
    const std::string file = dir.File("addon.mcaddon");
    std::ofstream(file, std::ios::binary) << hostile.bytes;
    const auto before = Tree(dir.path());
    const FileOpenResult result = InstallAddonPacks(file, game);
    EXPECT_EQ(result.outcome, Outcome::Refused) << hostile.what;
    EXPECT_EQ(result.failure, FileOpenResult::Failure::Damaged) << hostile.what;
    EXPECT_NE(result.reason.find(hostile.reason), std::string::npos)
        << hostile.what << ": " << result.reason;
    EXPECT_EQ(Tree(dir.path()), before) << hostile.what << ": something was written";
    fs::remove(file);
  }
}

// Steps that fail or end the process at a chosen one (counted from 1), or
// refuse the exchange as some file systems do.
class ScriptedSteps : public InstallSteps {
 public:
  int failAt = 0;
  int failErrno = EIO;  // what the failing step says
  int killAt = 0;
  bool noExchange = false;
  std::vector<std::string> worldIds;  // handed out first, in order
  int count = 0;

  int RenameStep(const std::string& from, const std::string& to, Rename how) override {
    if (Step()) return -1;
    if (how == Rename::Exchange && noExchange) {
      errno = EINVAL;
      return -1;
    }
    return InstallSteps::RenameStep(from, to, how);
  }
  int SyncStep(int fd) override { return Step() ? -1 : InstallSteps::SyncStep(fd); }
  std::string NewWorldId() override {
    if (worldIds.empty()) return InstallSteps::NewWorldId();
    std::string id = worldIds.front();
    worldIds.erase(worldIds.begin());
    return id;
  }

 private:
  bool Step() {
    ++count;
    if (count == killAt) ::raise(SIGKILL);
    if (count != failAt) return false;
    errno = failErrno;
    return true;
  }
};

int MajorVersion(const std::string& manifest) {
  return nlohmann::json::parse(manifest, nullptr, false)
      .value("header", nlohmann::json())
      .value("version", nlohmann::json::array({-1}))[0]
      .get<int>();
}

bool HoldsOurFolder(const std::map<std::string, std::string>& tree) {
  for (const auto& [path, content] : tree) {
    if (path.find(".addonshelf-") != std::string::npos) return true;
  }
  return false;
}

std::vector<ZipEntry> WorldAddon() {
  auto entries = Pack("Knights/", kBp, {1, 0, 0}, "Knights", "skin_pack", "skins");
  entries.push_back({"Sky Island.mcworld", ZipEntriesBytes({{"level.dat", "level"},
                                                            {"levelname.txt", "Sky Island"},
                                                            {"db/CURRENT", "MANIFEST-1"}})});
  entries.push_back({"Temple.mctemplate",
                     ZipEntriesBytes({{"manifest.json", PackManifestJson(kRp, {1, 0, 0}, "Temple",
                                                                         "world_template")},
                                      {"level.dat", "template level"}})});
  return entries;
}

// Skin packs, worlds and templates each go to their own folder; a world is a
// new one every time, never laid over another.
TEST_F(GameFolderInstallTest, WorldsTemplatesAndSkinPacksGoToTheirFolders) {
  fs::create_directories(game + "/minecraftWorlds/taken0000000");
  std::ofstream(game + "/minecraftWorlds/taken0000000/level.dat") << "the user's world";
  ScriptedSteps steps;
  steps.worldIds = {"taken0000000", "fresh0000001"};
  const FileOpenResult result = Install(WorldAddon(), {}, steps);
  ASSERT_EQ(result.outcome, Outcome::Installed) << result.reason;
  ASSERT_EQ(result.placed.size(), 3u);
  const std::vector<std::pair<PackKind, std::string>> expected = {
      {PackKind::Skins, "Knights"},
      {PackKind::World, "Sky Island"},
      {PackKind::WorldTemplate, "Temple"}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(result.placed[i].kind, expected[i].first) << i;
    EXPECT_EQ(result.placed[i].name, expected[i].second) << i;
  }
  EXPECT_EQ(result.placed[1].path, game + "/minecraftWorlds/fresh0000001");
  EXPECT_EQ(result.installedInto,
            (std::vector<std::string>{"skin_packs", "minecraftWorlds", "world_templates"}));
  auto tree = Tree(game);
  EXPECT_EQ(tree.at("minecraftWorlds/taken0000000/level.dat"), "the user's world");
  EXPECT_EQ(tree.at("minecraftWorlds/fresh0000001/level.dat"), "level");
  EXPECT_EQ(tree.at("minecraftWorlds/fresh0000001/db/CURRENT"), "MANIFEST-1");
  EXPECT_EQ(tree.at("world_templates/Temple/level.dat"), "template level");
  EXPECT_EQ(tree.at("skin_packs/Knights/texts/en_US.lang"), "marker=skins");
  EXPECT_FALSE(HoldsOurFolder(tree));

  // Again: the packs are there, the world comes once more under a new id.
  const FileOpenResult again = Install(WorldAddon());
  ASSERT_EQ(again.outcome, Outcome::Installed) << again.reason;
  ASSERT_EQ(again.placed.size(), 1u);
  EXPECT_EQ(again.placed[0].kind, PackKind::World);
  EXPECT_EQ(again.kept, (std::vector<std::string>{"Knights 1.0.0", "Temple 1.0.0"}));
  int worlds = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(game + "/minecraftWorlds")) ++worlds;
  EXPECT_EQ(worlds, 3);
}

// A manifest of exactly 1 MiB is read; one byte more refuses the add-on.
TEST_F(GameFolderInstallTest, TheManifestSizeBoundHoldsAtItsEdge) {
  const std::string manifest = PackManifestJson(kBp, {1, 0, 0}, "P", "data");
  const std::string atBound = manifest + std::string((1 << 20) - manifest.size(), ' ');
  FileOpenResult result = Install({{"P/manifest.json", atBound + " "}});
  EXPECT_EQ(result.outcome, Outcome::Refused);
  EXPECT_NE(result.reason.find("P/manifest.json is larger than 1048576 bytes"), std::string::npos)
      << result.reason;
  EXPECT_TRUE(Tree(game).empty());
  result = Install({{"P/manifest.json", atBound}});
  EXPECT_EQ(result.outcome, Outcome::Installed) << result.reason;
}

// Names from manifests are shown without markup, colour codes or control
// characters, and folder names keep to plain characters.
TEST_F(GameFolderInstallTest, NamesAreFilteredForTheScreenAndTheFolder) {
  const struct {
    std::string root, name, shown, folder;
  } cases[] = {
      {"",
       "\xC2\xA7"
       "6Gold <i>Tools</i>\n",
       "Gold iTools/i", "6Gold__i_Tools__i__"},
      {"My Pack!/", "Nice", "Nice", "My_Pack_"},
      {".hidden/", "H", "H", "hidden"},
      {"", "...", "...", "b0000003-0000-4000-8000-00000000000b"},
      {"", "", "addon", "b0000004-0000-4000-8000-00000000000b"},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const auto& c = cases[i];
    const std::string uuid = "b000000" + std::to_string(i) + "-0000-4000-8000-00000000000b";
    const FileOpenResult result = Install(Pack(c.root, uuid, {1, 0, 0}, c.name, "data", "a"));
    ASSERT_EQ(result.outcome, Outcome::Installed) << c.name << ": " << result.reason;
    ASSERT_EQ(result.placed.size(), 1u) << c.name;
    EXPECT_EQ(result.placed[0].name, c.shown) << c.name;
    EXPECT_EQ(result.installed, std::vector<std::string>{c.shown + " (behavior_packs)"}) << c.name;
    EXPECT_EQ(result.placed[0].path, game + "/behavior_packs/" + c.folder) << c.name;
  }
}

// The two roads of replacing an installed pack.
struct Road {
  const char* name;
  bool noExchange;
};
constexpr Road kRoads[] = {{"exchange", false}, {"two renames with a journal", true}};

// A failure at any one step of replacing two packs and adding a world takes
// back every part of the install: the game folder is as it was.
TEST_F(GameFolderInstallTest, AFailureAtAnyStepIsTakenBack) {
  auto v2 = Addon({2, 0, 0}, "v2");
  auto world = WorldAddon();
  v2.push_back(world[3]);  // the world
  for (const Road& road : kRoads) {
    fs::remove_all(game);
    fs::create_directories(game);
    ASSERT_EQ(Install(Addon({1, 0, 0}, "v1")).outcome, Outcome::Installed);
    const auto before = Tree(game);
    // How many steps a whole install takes on this road.
    ScriptedSteps counting;
    counting.noExchange = road.noExchange;
    {
      ScratchDir copy;
      const std::string copyGame = copy.File("game");
      fs::copy(game, copyGame, fs::copy_options::recursive);
      const std::string file = copy.File("v2.mcaddon");
      WriteZipEntries(file, v2);
      ASSERT_EQ(InstallAddonPacks(file, copyGame, {}, counting).outcome, Outcome::Installed);
    }
    ASSERT_GT(counting.count, 10) << road.name;
    for (int step = 1; step <= counting.count; ++step) {
      ScriptedSteps steps;
      steps.noExchange = road.noExchange;
      steps.failAt = step;
      const FileOpenResult result = Install(v2, {}, steps);
      EXPECT_EQ(result.outcome, Outcome::Failed) << road.name << ", step " << step;
      auto after = Tree(game);
      after.erase("minecraftWorlds");  // made for the world, empty again
      EXPECT_EQ(after, before) << road.name << ", step " << step;
    }
  }
}

// A step the system refuses is told in the user's terms from its errno (a
// full disk or quota, a folder that may not be written), at the first step
// (a file's sync while unpacking) and at the last (the game's folder synced
// once the packs have their names), and the install is taken back.
TEST_F(GameFolderInstallTest, AFailedStepIsToldByItsErrno) {
  using Failure = FileOpenResult::Failure;
  ScriptedSteps counting;
  {
    ScratchDir copy;
    const std::string file = copy.File("v1.mcaddon");
    WriteZipEntries(file, Addon({1, 0, 0}, "v1"));
    fs::create_directories(copy.File("game"));
    ASSERT_EQ(InstallAddonPacks(file, copy.File("game"), {}, counting).outcome, Outcome::Installed);
  }
  const struct {
    int error;
    Failure failure;
  } cases[] = {
      {ENOSPC, Failure::NoSpace},     {EDQUOT, Failure::NoSpace},    {EACCES, Failure::NotWritable},
      {EPERM, Failure::NotWritable},  {EROFS, Failure::NotWritable}, {EIO, Failure::Other},
      {ENAMETOOLONG, Failure::Other},
  };
  for (const auto& c : cases) {
    for (const int step : {1, counting.count}) {
      SCOPED_TRACE(std::string(std::strerror(c.error)) + " at step " + std::to_string(step));
      fs::remove_all(game);
      fs::create_directories(game);
      ScriptedSteps steps;
      steps.failAt = step;
      steps.failErrno = c.error;
      const FileOpenResult result = Install(Addon({1, 0, 0}, "v1"), {}, steps);
      EXPECT_EQ(result.outcome, Outcome::Failed);
      EXPECT_EQ(result.failure, c.failure);
      EXPECT_NE(result.reason.find(std::strerror(c.error)), std::string::npos) << result.reason;
      EXPECT_TRUE(result.placed.empty());
      EXPECT_EQ(Tree(game).count("behavior_packs/Castle_BP"), 0u) << "taken back";
    }
  }
}

// What the game folder may hold after a crash and the next start: each
// pack's name holds one whole version, the world is there whole or not at
// all, and no folder of ours is left.
void ExpectSettled(const std::string& game, bool hadOldVersion, const std::string& when) {
  const auto tree = Tree(game);
  EXPECT_FALSE(HoldsOurFolder(tree)) << when;
  for (const std::string pack : {"behavior_packs/Castle_BP", "resource_packs/Castle_RP"}) {
    const auto lang = tree.find(pack + "/texts/en_US.lang");
    if (lang == tree.end()) {
      EXPECT_FALSE(hadOldVersion) << when << ": " << pack << " is gone";
      EXPECT_EQ(tree.count(pack), 0u) << when << ": " << pack << " is torn";
      continue;
    }
    EXPECT_TRUE(lang->second == "marker=v1" || lang->second == "marker=v2") << when;
    EXPECT_EQ(MajorVersion(tree.at(pack + "/manifest.json")), lang->second == "marker=v1" ? 1 : 2)
        << when << ": " << pack << " mixes two versions";
    EXPECT_EQ(tree.count(pack + "/pack_icon.png"), 1u) << when << ": " << pack << " is torn";
  }
  int worlds = 0;
  std::error_code ec;
  for (const auto& world : fs::directory_iterator(game + "/minecraftWorlds", ec)) {
    ++worlds;
    EXPECT_TRUE(fs::exists(world.path() / "db/CURRENT")) << when << ": a torn world";
  }
  EXPECT_LE(worlds, 1) << when;
}

// The process is killed at each step in turn (a child that ends itself with
// SIGKILL); the next start sets the game folder right.
TEST_F(GameFolderInstallTest, AKillAtAnyStepLeavesOldOrNewAfterTheNextStart) {
  auto v2 = Addon({2, 0, 0}, "v2");
  v2.push_back(WorldAddon()[3]);
  const std::string file = dir.File("v2.mcaddon");
  WriteZipEntries(file, v2);
  for (const bool hadOldVersion : {true, false}) {
    for (const Road& road : kRoads) {
      int kills = 0;
      for (int step = 1;; ++step) {
        fs::remove_all(game);
        fs::create_directories(game);
        if (hadOldVersion) {
          ASSERT_EQ(Install(Addon({1, 0, 0}, "v1")).outcome, Outcome::Installed);
        }
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
          ScriptedSteps steps;
          steps.noExchange = road.noExchange;
          steps.killAt = step;
          const FileOpenResult result = InstallAddonPacks(file, game, {}, steps);
          ::_exit(result.outcome == Outcome::Installed ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        const std::string when = std::string(road.name) +
                                 (hadOldVersion ? ", replacing" : ", new") + ", killed at step " +
                                 std::to_string(step);
        if (WIFEXITED(status)) {
          // Every step has been tried: the last run went through.
          EXPECT_EQ(WEXITSTATUS(status), 0) << when;
          ExpectSettled(game, hadOldVersion, when);
          EXPECT_EQ(Tree(game).at("behavior_packs/Castle_BP/texts/en_US.lang"), "marker=v2");
          break;
        }
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << when;
        ++kills;
        RecoverGameFolder(game);
        ExpectSettled(game, hadOldVersion, when);
        // The next install after the crash goes through.
        ASSERT_EQ(InstallAddonPacks(file, game).outcome, Outcome::Installed) << when;
      }
      EXPECT_GT(kills, 10) << road.name;
    }
  }
}

// The start leaves alone the work of an install running in another copy,
// and sets right a journal whose target a crash left without its pack.
TEST_F(GameFolderInstallTest, TheStartSetsRightOnlyWhatNoRunningInstallHolds) {
  const std::string staging = game + "/" + GameFolderTransaction::kStagingName;
  auto write = [](const std::string& path, const std::string& content) {
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
  };
  // Cut short between the two renames: the old pack aside, the new one not
  // yet in place.
  write(staging + "/slot-abc123/journal", "behavior_packs/Castle_BP\n");
  write(staging + "/slot-abc123/old/manifest.json", PackManifestJson(kBp, {1, 0, 0}, "C", "data"));
  write(staging + "/slot-abc123/pack/manifest.json", PackManifestJson(kBp, {2, 0, 0}, "C", "data"));
  // A journal that names a place outside the pack folders is not followed,
  // nor one whose name no install of ours writes: a NUL inside (the path
  // would stop at the pack folder itself), a name longer than NAME_MAX.
  write(staging + "/slot-def456/journal", "../../outside\n");
  write(staging + "/slot-def456/pack/manifest.json", "x");
  write(staging + "/slot-nul001/journal", std::string("resource_packs/\0\0x\n", 19));
  write(staging + "/slot-nul001/pack/manifest.json", "x");
  write(staging + "/slot-long01/journal", "resource_packs/" + std::string(256, 'n') + "\n");
  write(staging + "/slot-long01/pack/manifest.json", "x");
  fs::create_directories(game + "/behavior_packs");

  {
    const int held = ::open(staging.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    EXPECT_EQ(RecoverGameFolder(game), 0);
    ::close(held);
    EXPECT_TRUE(fs::exists(staging + "/slot-abc123/journal")) << "a running install's work";
  }
  Platform::LogCapture log;
  EXPECT_EQ(RecoverGameFolder(game), 4);
  EXPECT_TRUE(
      log.Contains("finished it: the new pack is at " + game + "/behavior_packs/Castle_BP"));
  for (const char* slot : {"/slot-def456", "/slot-nul001", "/slot-long01"}) {
    EXPECT_TRUE(log.Contains("Removed what a cut-short install left: " + staging + slot)) << slot;
  }
  const auto tree = Tree(game);
  EXPECT_FALSE(HoldsOurFolder(tree));
  EXPECT_EQ(MajorVersion(tree.at("behavior_packs/Castle_BP/manifest.json")), 2);
  EXPECT_FALSE(fs::exists(dir.File("mcpelauncher/outside")));
  EXPECT_EQ(RecoverGameFolder(dir.File("no such folder")), 0);
}

// Steps that note what they do, the synced files by their paths.
class RecordingSteps : public InstallSteps {
 public:
  std::vector<std::string> events;
  int RenameStep(const std::string& from, const std::string& to, Rename how) override {
    events.push_back("rename " + from + " -> " + to);
    return InstallSteps::RenameStep(from, to, how);
  }
  int SyncStep(int fd) override {
    events.push_back("sync " + fs::read_symlink("/proc/self/fd/" + std::to_string(fd)).string());
    return InstallSteps::SyncStep(fd);
  }
};

// Nothing takes its name before all of it is on the disk: every file and
// folder of a pack is synced before the rename that places it, and the
// folder it went into after.
TEST_F(GameFolderInstallTest, EveryFileIsSyncedBeforeItsPackTakesItsName) {
  ASSERT_EQ(Install(Addon({1, 0, 0}, "v1")).outcome, Outcome::Installed);
  for (const Road& road : kRoads) {
    RecordingSteps steps;
    struct NoExchange : RecordingSteps {
      int RenameStep(const std::string& from, const std::string& to, Rename how) override {
        if (how == Rename::Exchange) {
          errno = EINVAL;
          return -1;
        }
        return RecordingSteps::RenameStep(from, to, how);
      }
    } noExchange;
    RecordingSteps& used = road.noExchange ? noExchange : steps;
    ASSERT_EQ(Install(Addon({road.noExchange ? 3 : 2, 0, 0}, "v"), {}, used).outcome,
              Outcome::Installed);
    const std::string target = game + "/behavior_packs/Castle_BP";
    const auto placed = std::find_if(used.events.begin(), used.events.end(), [&](const auto& e) {
      return e.rfind("rename ", 0) == 0 && e.size() > target.size() &&
             e.compare(e.size() - target.size(), target.size(), target) == 0 &&
             e.find("/pack -> ") != std::string::npos;
    });
    ASSERT_NE(placed, used.events.end()) << road.name;
    const std::string staged = placed->substr(7, placed->find(" -> ") - 7);
    for (const std::string relative :
         {"", "/manifest.json", "/pack_icon.png", "/texts", "/texts/en_US.lang"}) {
      EXPECT_NE(std::find(used.events.begin(), placed, "sync " + staged + relative), placed)
          << road.name << ": " << staged + relative << " not synced before it took its name";
    }
    EXPECT_NE(std::find(placed, used.events.end(), "sync " + game + "/behavior_packs"),
              used.events.end())
        << road.name << ": the pack folder not synced after the rename";
    if (!road.noExchange) continue;
    // The journal is on the disk before the old pack moves aside.
    const std::string slot = fs::path(staged).parent_path().string();
    const auto aside = std::find(used.events.begin(), used.events.end(),
                                 "rename " + target + " -> " + slot + "/old");
    const auto journal = std::find(used.events.begin(), aside,
                                   "rename " + slot + "/journal.tmp -> " + slot + "/journal");
    ASSERT_NE(aside, used.events.end());
    ASSERT_NE(journal, aside) << "no journal before the old pack moved aside";
    EXPECT_NE(std::find(journal, aside, "sync " + slot), aside) << "the journal was not synced";
  }
}

}  // namespace
