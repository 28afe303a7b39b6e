#pragma once

#include <string>
#include <vector>

namespace Platform::Desktop {

// $HOME, else the password database's home folder, else /tmp.
std::string HomeDir();

// $XDG_DATA_HOME/addonshelf, else $HOME/.local/share/addonshelf.
std::string DefaultDataDir();

// $XDG_STATE_HOME/addonshelf, else $HOME/.local/state/addonshelf: the log.
std::string DefaultStateDir();

// $XDG_CACHE_HOME/addonshelf, else $HOME/.cache/addonshelf: what can be made
// again (the staged add-on copies).
std::string DefaultCacheDir();

// The app's own folders: settings in data, the log in state, the staged
// add-ons (addons/) in cache.
struct AppFolders {
  std::string data;
  std::string state;
  std::string cache;
};

// Where XDG puts them.
AppFolders DefaultAppFolders();

// All in one folder (--data-dir, a tour).
AppFolders AppFoldersIn(const std::string& dir);

// Earlier versions kept the log (log.txt, log.1.txt, ...) and the staged
// add-ons (addons/) in the data folder. Moves what is still there into the
// state and cache folders, once: a file already in its new place is kept and
// the old copy left alone. Returns what moved, as "old -> new" lines; throws
// nothing (what cannot move stays and is named in why).
std::vector<std::string> MoveFromOldPlaces(const AppFolders& folders, std::string& why);

// $XDG_CONFIG_HOME/addonshelf/config.json, else
// $HOME/.config/addonshelf/config.json: the user's own settings.
std::string DefaultUserConfigPath();

// The user's download folder as xdg-user-dir finds it: $XDG_DOWNLOAD_DIR
// when absolute, else what xdg-user-dirs records ($XDG_CONFIG_HOME/
// user-dirs.dirs, else ~/.config/user-dirs.dirs), else $HOME/Downloads.
std::string DefaultDownloadsDir();

}  // namespace Platform::Desktop
