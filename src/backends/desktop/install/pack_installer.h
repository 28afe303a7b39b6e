#pragma once

#include <string>

#include "addon/addon_archive.h"
#include "platform/file_opener.h"

namespace Platform::Desktop {

// Installs the packs of an add-on file (.mcpack or .mcaddon) straight into a
// Bedrock game folder (games/com.mojang), as the game's own import would:
// behavior packs into behavior_packs/, resource packs into resource_packs/.
//
// Everything is checked before anything is written: an unsafe or damaged
// archive, a manifest without a uuid or version, two packs with one uuid, or
// a kind of pack that has no pack folder is Refused. A pack whose uuid is
// installed already at the same or a newer version is kept as it is; an
// older one is replaced. Each pack is unpacked into a temporary folder
// beside its target and renamed into place; if any step fails, every pack of
// this install is taken back out (Failed) and the older versions stay.
FileOpenResult InstallAddonPacks(const std::string& archivePath, const std::string& gameFolder,
                                 const ArchiveLimits& limits = {});

}  // namespace Platform::Desktop
