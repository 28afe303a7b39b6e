#pragma once

#include <string>

namespace Platform::Desktop {

// $HOME, else the password database's home folder, else /tmp.
std::string HomeDir();

// $XDG_DATA_HOME/addonshelf, else $HOME/.local/share/addonshelf.
std::string DefaultDataDir();

// $XDG_CONFIG_HOME/addonshelf/config.json, else
// $HOME/.config/addonshelf/config.json: the user's own settings.
std::string DefaultUserConfigPath();

// The user's download folder as xdg-user-dirs records it
// ($XDG_CONFIG_HOME/user-dirs.dirs, else ~/.config/user-dirs.dirs), else
// $HOME/Downloads.
std::string DefaultDownloadsDir();

}  // namespace Platform::Desktop
