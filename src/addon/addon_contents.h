#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "addon/addon_archive.h"
#include "addon/pack_manifest.h"

namespace Addon {

// One pack or world of an add-on: a folder of the archive that holds a
// manifest.json or a level.dat, with everything below it (a pack's own
// sub-folders may carry manifests of their own, a world carries its packs:
// they belong to it).
struct AddonPart {
  PackKind kind = PackKind::Behavior;
  std::string root;  // its folder in the archive, "" for the archive itself
  // Packs and world templates always have one; a world when it carries one.
  std::optional<PackManifest> manifest;
  // As the user may see it (ShownName): the manifest's name, a world's
  // levelname.txt, else its folder's name. Never empty.
  std::string name;
  std::vector<std::size_t> files;  // indices into AddonArchive::Files()

  // A path of the archive relative to this part's folder.
  std::string Relative(const std::string& path) const;
};

// An add-on file read as the game would import it: the checked archive
// (AddonArchive), its parts, and what it holds that has no place in a game
// folder (loose files, packs of a kind the game folder does not hold), each
// named with why: "readme.txt (not part of any pack or world)".
struct AddonContents {
  AddonArchive archive;
  std::vector<AddonPart> parts;
  std::vector<std::string> notPlaced;
};

// Opens and checks an add-on file (.mcpack, .mcaddon, .mcworld, .mctemplate):
// the archive's checks, then every manifest (within kMaxManifestBytes and
// readable by ParsePackManifest), one uuid per pack. Throws ArchiveRefused
// saying why, naming the manifest where one is at fault, also when nothing
// in it can be placed. Entry data is only read for manifests and names; call
// archive.Verify() (or unpack) to find damaged data.
AddonContents ReadAddon(const std::string& path, const ArchiveLimits& limits = {});

// A name from a manifest or a world as the user may see it: no control
// characters, no markup, no colour codes, at most about 60 characters.
std::string ShownName(const std::string& name);

}  // namespace Addon
