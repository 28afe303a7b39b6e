#pragma once

#include <array>
#include <compare>
#include <string>
#include <string_view>

namespace Platform::Desktop {

// A pack's version, as its manifest's header gives it: [1, 2, 3] or "1.2.3".
struct PackVersion {
  std::array<long long, 3> parts{0, 0, 0};
  auto operator<=>(const PackVersion&) const = default;
  std::string Text() const;
};

// What the game needs to know of one pack, from its manifest.json.
struct PackManifest {
  enum class Kind {
    Behavior,   // modules "data", "script": goes to behavior_packs/
    Resources,  // module "resources": goes to resource_packs/
  };
  std::string uuid;  // the header's, lower case
  PackVersion version;
  std::string name;  // the header's, may be empty
  Kind kind = Kind::Resources;
};

// Reads a manifest (comments allowed, as the game allows them). Throws
// std::runtime_error saying what is missing or wrong, also for kinds of pack
// that are not installed into pack folders (skins, world templates).
PackManifest ParsePackManifest(std::string_view text);

// "behavior_packs" or "resource_packs".
const char* PackFolderName(PackManifest::Kind kind);

}  // namespace Platform::Desktop
