#pragma once

#include <string>
#include <vector>

namespace Platform::Desktop {

// $XDG_DATA_HOME/addonshelf, else $HOME/.local/share/addonshelf.
std::string DefaultDataDir();

// The user's download folder as xdg-user-dirs records it
// ($XDG_CONFIG_HOME/user-dirs.dirs, else ~/.config/user-dirs.dirs), else
// $HOME/Downloads.
std::string DefaultDownloadsDir();

// True when a Minecraft Bedrock launcher is installed: mcpelauncher-client or
// mcpelauncher-ui-qt on PATH, or its flatpak in the system or user
// installation.
bool FindBedrockLauncher();

// The same search with the PATH value and the flatpak app folders given.
bool FindBedrockLauncher(const std::string& pathVariable,
                         const std::vector<std::string>& flatpakAppDirs);

}  // namespace Platform::Desktop
