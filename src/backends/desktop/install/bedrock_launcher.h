#pragma once

#include <string>
#include <vector>

namespace Platform::Desktop {

// The Linux Bedrock launcher's flatpak id.
inline constexpr const char* kLauncherFlatpakId = "io.mrarm.mcpelauncher";

// Where to look for the launcher.
struct LauncherSearch {
  std::string pathVariable;                 // a PATH value
  std::vector<std::string> flatpakAppDirs;  // <installation>/app/io.mrarm.mcpelauncher
  std::vector<std::string> dataFolders;     // its games/com.mojang folders, preferred first

  // From PATH, FLATPAK_SYSTEM_DIR / FLATPAK_USER_DIR (as flatpak reads them),
  // XDG_DATA_HOME and HOME.
  static LauncherSearch FromEnvironment();
};

// What of the launcher this machine has.
struct BedrockLauncher {
  bool flatpakInstalled = false;  // the launcher's flatpak, system or user installation
  bool flatpakOnPath = false;     // the flatpak program, needed to run it
  bool uiOnPath = false;          // mcpelauncher-ui-qt, which imports a file it is given
  bool clientOnPath = false;      // mcpelauncher-client: runs the game, imports nothing
  std::string dataFolder;         // its games/com.mojang folder, when one exists

  // Minecraft counts as installed when any part of the launcher is there.
  bool Found() const { return flatpakInstalled || uiOnPath || clientOnPath || !dataFolder.empty(); }
};

BedrockLauncher DetectBedrockLauncher(const LauncherSearch& search);

// How the automatic install hands an add-on on.
struct AutomaticInstallRoad {
  enum class Kind {
    Command,     // run a command with the file ("%f" stands for it)
    DataFolder,  // unpack the packs into the launcher's data folder
  };
  Kind kind = Kind::Command;
  std::vector<std::string> command;
  std::string dataFolder;
  std::string name;  // for the log: "flatpak launcher", "launcher", ...
};

// A configured command wins; otherwise the launcher's flatpak, its native UI,
// its data folder, and last the desktop's own opener (xdg-open).
AutomaticInstallRoad ChooseAutomaticInstallRoad(const BedrockLauncher& launcher,
                                                const std::vector<std::string>& configuredCommand);

}  // namespace Platform::Desktop
