// What a game folder already holds, read back: a pack's manifest.json and a
// journal left in the staging folder, both as the input gives them. Reading
// the manifest back agrees with the one manifest reader, and so does the
// installer's scan of the pack folders; setting the staging folder right
// never touches anything outside the game folder and leaves no folder of
// ours.
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "addon/pack_manifest.h"
#include "backends/desktop/install/game_folder_transaction.h"
#include "fuzz_support.h"

namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> Tree(const std::string& root) {
  std::map<std::string, std::string> tree;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (it->is_directory(ec)) {
      tree[it->path().string()] = "/";
    } else {
      std::ifstream in(it->path(), std::ios::binary);
      tree[it->path().string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
  }
  return tree;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parts = FuzzSupport::SplitAtNul(data, size, 2);
  const std::string root = FuzzSupport::ScratchDir() + "/installed_manifest";
  fs::remove_all(root);
  const std::string game = root + "/game";
  const std::string manifestPath = game + "/behavior_packs/Installed/manifest.json";
  FuzzSupport::WriteFile(manifestPath, parts[0]);
  const std::string slot =
      game + "/" + Platform::Desktop::GameFolderTransaction::kStagingName + "/slot-fuzz01";
  FuzzSupport::WriteFile(slot + "/journal", parts[1]);
  FuzzSupport::WriteFile(slot + "/pack/manifest.json", parts[0]);
  FuzzSupport::WriteFile(slot + "/old/manifest.json", parts[0]);
  FuzzSupport::WriteFile(root + "/outside/keep.txt", "keep");

  // Read back as the reader reads a text of the same bytes.
  const auto readBack = Addon::ReadInstalledManifest(manifestPath);
  std::optional<Addon::PackManifest> parsed;
  try {
    parsed = Addon::ParsePackManifest(parts[0]);
  } catch (const Addon::ManifestError&) {
  }
  // Beyond the bound nothing is read back, whatever the text says.
  if (parts[0].size() > Addon::kMaxManifestBytes) parsed.reset();
  FuzzSupport::Require(readBack.has_value() == parsed.has_value(), "read back as parsed");
  if (readBack) {
    FuzzSupport::Require(readBack->uuid == parsed->uuid && readBack->version == parsed->version,
                         "the same pack");
    for (const char c : readBack->uuid) {
      FuzzSupport::Require(!std::isupper(static_cast<unsigned char>(c)), "uuids in lower case");
    }
    FuzzSupport::Require(readBack->uuid.size() == 36, "a uuid of 36 characters");
  }

  const auto scanned = Platform::Desktop::ScanInstalledPacks(game);
  FuzzSupport::Require(scanned.size() == (readBack ? 1u : 0u), "the scan finds what reads back");
  if (readBack) {
    FuzzSupport::Require(
        scanned.count(readBack->uuid) && scanned.at(readBack->uuid).version == readBack->version,
        "the scan reads the same version");
  }

  Platform::Desktop::RecoverGameFolder(game);

  const auto tree = Tree(root);
  for (const auto& [path, content] : tree) {
    FuzzSupport::Require(path.rfind(game + "/", 0) == 0 || path == game ||
                             path == root + "/outside" || path == root + "/outside/keep.txt",
                         "nothing is written outside the game folder");
    // Ours are the names that begin with the prefix; a pack may well be
    // named with it inside its name (a journal can name such a folder).
    FuzzSupport::Require(path.find("/.addonshelf-") == std::string::npos,
                         "no folder of ours survives");
  }
  FuzzSupport::Require(
      tree.count(root + "/outside/keep.txt") && tree.at(root + "/outside/keep.txt") == "keep",
      "nothing outside is changed");
  return 0;
}
