// An add-on file installed into a scratch game folder: whatever the file
// holds, nothing is written outside the game folder, a refusal changes
// nothing in it, no folder of ours survives, and what is reported placed is
// there, below the game folder, with no link anywhere in it.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "backends/desktop/install/pack_installer.h"
#include "fuzz_support.h"

namespace {

namespace fs = std::filesystem;

// Every path below root with its content ("/" for a folder, "->" for a link).
std::map<std::string, std::string> Tree(const std::string& root) {
  std::map<std::string, std::string> tree;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string path = it->path().string();
    if (it->is_symlink(ec)) {
      tree[path] = "->";
    } else if (it->is_directory(ec)) {
      tree[path] = "/";
    } else {
      std::ifstream in(it->path(), std::ios::binary);
      tree[path] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return tree;
}

// An installed pack the input may replace (its uuid is in the seeds).
constexpr const char* kInstalledManifest = R"({"format_version": 2,
  "header": {"name": "Old", "uuid": "b0000000-0000-4000-8000-00000000000b", "version": [1, 0, 0]},
  "modules": [{"type": "data", "uuid": "b0000000-0000-4000-8000-0000000000bb", "version": [1, 0, 0]}]})";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string root = FuzzSupport::ScratchDir() + "/addon_install";
  fs::remove_all(root);
  const std::string game = root + "/game/games/com.mojang";
  FuzzSupport::WriteFile(game + "/behavior_packs/Old_BP/manifest.json", kInstalledManifest);
  FuzzSupport::WriteFile(game + "/minecraftWorlds/existing0000/level.dat", "the user's world");
  const std::string file = root + "/in/addon.mcaddon";
  FuzzSupport::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));

  auto outside = Tree(root);
  const auto gameBefore = Tree(root + "/game");
  for (const auto& [path, content] : gameBefore) outside.erase(path);

  // Small limits keep every run quick; the checks are the same.
  Addon::ArchiveLimits limits;
  limits.maxEntryBytes = 1 << 20;
  limits.maxTotalBytes = 4 << 20;
  limits.maxEntries = 500;
  const Platform::FileOpenResult result = Platform::Desktop::InstallAddonPacks(file, game, limits);

  auto after = Tree(root);
  const auto gameAfter = Tree(root + "/game");
  for (const auto& [path, content] : gameAfter) after.erase(path);
  FuzzSupport::Require(after == outside, "nothing is written outside the game folder");
  using Outcome = Platform::FileOpenResult::Outcome;
  if (result.outcome == Outcome::Refused || result.outcome == Outcome::Failed) {
    FuzzSupport::Require(gameAfter == gameBefore, "a refused or failed install changes nothing");
  }
  for (const auto& [path, content] : gameAfter) {
    FuzzSupport::Require(path.find(".addonshelf-") == std::string::npos,
                         "no folder of ours survives");
    FuzzSupport::Require(content != "->", "no link is unpacked");
  }
  FuzzSupport::Require(
      gameAfter.at(game + "/minecraftWorlds/existing0000/level.dat") == "the user's world",
      "an existing world is never replaced");
  for (const auto& placed : result.placed) {
    FuzzSupport::Require(result.outcome == Outcome::Installed, "placed only when installed");
    FuzzSupport::Require(!placed.name.empty(), "a placed pack has a name");
    FuzzSupport::Require(placed.path.rfind(game + "/", 0) == 0 && gameAfter.count(placed.path) &&
                             gameAfter.at(placed.path) == "/",
                         "a placed pack is a folder below the game folder");
  }
  return 0;
}
