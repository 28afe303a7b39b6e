#pragma once

#include <string>

#include "addon/addon_archive.h"
#include "backends/desktop/install/game_folder_transaction.h"
#include "platform/file_opener.h"

namespace Platform::Desktop {

// Installs the packs and worlds of an add-on file (.mcpack, .mcaddon,
// .mcworld, .mctemplate) straight into a Bedrock game folder
// (games/com.mojang), as the game's own import would: behavior packs into
// behavior_packs/, resource packs into resource_packs/, skin packs into
// skin_packs/, world templates into world_templates/, each world into
// minecraftWorlds/<a fresh id>/ (never over a world that is there).
//
// Everything is checked before anything is written (Addon::ReadAddon): an
// unsafe or damaged archive, a manifest without a uuid or version, or two
// packs with one uuid is Refused. What the add-on holds that has no place
// (loose files, packs of another kind) is named in notPlaced; nothing of it
// placeable at all is Refused. A pack whose uuid is installed already at the
// same or a newer version is kept as it is (kept); an older one is replaced.
// Unpacking happens in the game folder's staging folder
// (GameFolderTransaction); damaged data found there is Refused too, with
// nothing changed. If placing fails, every part of this install is taken
// back (Failed) and what was there stays.
//
// Installed: `placed` names each new pack or world with its kind and path,
// `installed` the same as "Name (folder)" lines, `installedInto` the kind
// folders, `folder` the game folder.
FileOpenResult InstallAddonPacks(const std::string& archivePath, const std::string& gameFolder,
                                 const Addon::ArchiveLimits& limits = {},
                                 InstallSteps& steps = InstallSteps::System());

}  // namespace Platform::Desktop
