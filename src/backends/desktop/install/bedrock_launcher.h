#pragma once

#include <string>
#include <vector>

#include "platform/file_opener.h"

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

  // What was looked for and where, for the log.
  std::string Describe() const;
};

// What of the launcher this machine has. Programs are the absolute paths
// found on PATH, empty when absent: the road runs what detection found.
struct BedrockLauncher {
  bool flatpakInstalled = false;  // the launcher's flatpak, system or user installation
  std::string flatpakProgram;     // the flatpak program, needed to run it
  std::string uiProgram;          // mcpelauncher-ui-qt, which imports a file it is given
  // mcpelauncher-client only hands a file to a game it already runs; started
  // with a file and no game running, it imports nothing. No road uses it.
  std::string clientProgram;
  std::string dataFolder;  // its games/com.mojang folder, when one exists

  // A launcher that imports the file it is given.
  bool ImportingLauncher() const {
    return (flatpakInstalled && !flatpakProgram.empty()) || !uiProgram.empty();
  }
  // Minecraft counts as installed when a road can reach it: a launcher that
  // imports, or its game folder to unpack into.
  bool Found() const { return ImportingLauncher() || !dataFolder.empty(); }
};

BedrockLauncher DetectBedrockLauncher(const LauncherSearch& search);

// How the automatic install hands an add-on on.
struct AutomaticInstallRoad {
  enum class Kind {
    Command,     // run a command with the file ("%f" stands for its path, "%u" for its URI)
    DataFolder,  // unpack the packs into the launcher's data folder
  };
  Kind kind = Kind::Command;
  std::vector<std::string> command;
  std::string dataFolder;
  std::string name;  // for the log: "the launcher's flatpak", "the launcher", ...
  // What the user may be told of it, and the program's name as they know it.
  FileOpenResult::Road road = FileOpenResult::Road::Launcher;
  std::string program;
};

// A configured command wins; otherwise the launcher's flatpak, its native UI,
// its data folder, and last the desktop's own opener (xdg-open).
AutomaticInstallRoad ChooseAutomaticInstallRoad(const BedrockLauncher& launcher,
                                                const std::vector<std::string>& configuredCommand);

}  // namespace Platform::Desktop
