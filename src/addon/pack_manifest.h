#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_opener.h"

namespace Addon {

using Platform::PackKind;

// A pack's manifest.json is a small file; anything larger is not read.
inline constexpr std::uint64_t kMaxManifestBytes = 1 << 20;

// A pack's version, as its manifest's header gives it: [1, 2, 3] or "1.2.3".
struct PackVersion {
  std::array<long long, 3> parts{0, 0, 0};
  auto operator<=>(const PackVersion&) const = default;
  std::string Text() const;
};

// A manifest.json that says too little to place its pack.
class ManifestError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What placing a pack needs to know of it, from its manifest.json.
struct PackManifest {
  std::string uuid;  // the header's, lower case
  PackVersion version;
  std::string name;  // the header's, may be empty
  // From the module types; none when no module is of a kind the game folder
  // has a place for (moduleType then names what was found).
  std::optional<PackKind> kind;
  std::string moduleType;
  // Every uuid of the manifest (header, modules, dependencies by uuid) that is
  // missing or not of the version-4 form (UuidProblem), one line each, in
  // order. The pack can still be placed; authored files must have none.
  std::vector<std::string> uuidProblems;
};

// The one reader of manifests. Comments are allowed (the game allows them).
// Throws ManifestError saying what is missing or wrong: not a JSON object, no
// header, a header uuid that is not a uuid, a version that is not three whole
// numbers, no modules.
PackManifest ParsePackManifest(std::string_view text);

// The manifest.json of a pack folder in a game folder, if it is a regular
// file (no link, no FIFO) within kMaxManifestBytes that ParsePackManifest
// reads; none otherwise.
std::optional<PackManifest> ReadInstalledManifest(const std::string& path);

// The game folder's sub-folder for a kind: "behavior_packs", "resource_packs",
// "skin_packs", "minecraftWorlds", "world_templates".
const char* GameFolderOf(PackKind kind);

// A kind as the log names it: "behavior pack", "world template", ...
const char* KindName(PackKind kind);

}  // namespace Addon
