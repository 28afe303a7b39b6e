#pragma once

#include <string>
#include <vector>

#include "engine/action.h"

namespace Platform {

// What a Bedrock game folder holds, each kind in a folder of its own.
enum class PackKind {
  Behavior,       // behavior_packs/
  Resources,      // resource_packs/
  Skins,          // skin_packs/
  World,          // minecraftWorlds/<id>/
  WorldTemplate,  // world_templates/
};

// How handing a file on went, as far as the opener can tell.
struct FileOpenResult {
  enum class Outcome {
    HandedOn,          // a program took the file
    Installed,         // the opener put the add-on's packs into the game's folders
    AlreadyInstalled,  // every pack was there already, at the same or a newer version
    Refused,           // the file is unsafe or no add-on the opener can place; nothing written
    Failed,            // nothing took the file, or the program that took it failed
  };
  // Which road the file took: what the user may be told will happen next.
  enum class Road {
    Launcher,       // a game launcher that imports the file itself
    DesktopOpener,  // the desktop's opener for the file's type, which may not be the game
    Command,        // a command the user configured; what it does is theirs to know
    GameFolder,     // unpacked straight into the game's folders
  };
  // Why it failed, in the terms the user is told.
  enum class Failure {
    None,
    ProgramMissing,  // the program could not be started
    ProgramExited,   // it ended with a status other than 0 (exitStatus)
    ProgramKilled,   // it was ended by a signal (signal)
    Damaged,         // the file is damaged or holds nothing the game can use
    NoSpace,         // the disk is full
    NotWritable,     // the game's folder cannot be written to
    Other,
  };

  Outcome outcome = Outcome::HandedOn;
  Road road = Road::Launcher;
  // The program the file was handed to, as the user knows it
  // ("mcpelauncher-ui-qt"); empty on the game-folder road.
  std::string program;
  Failure failure = Failure::None;
  int exitStatus = 0;  // ProgramExited
  int signal = 0;      // ProgramKilled
  // A report of a program that had taken the file and ended badly later.
  bool afterHandOff = false;
  std::string reason;                      // Refused, Failed: why, for the log
  std::vector<std::string> installed;      // packs newly placed, e.g. "Castle (behavior_packs)"
  std::vector<std::string> installedInto;  // the game's folders they went to, e.g. "behavior_packs"
  std::vector<std::string> kept;           // packs left as they were: already there, same or newer
  std::string folder;                      // Installed, AlreadyInstalled: the game's folder

  // One pack or world the opener placed: its name as the user may see it
  // (never empty), its kind, and the folder it is in now.
  struct PlacedPack {
    std::string name;
    PackKind kind = PackKind::Behavior;
    std::string path;
  };
  std::vector<PlacedPack> placed;      // Installed: what was newly placed, in the add-on's order
  std::vector<std::string> notPlaced;  // what the add-on holds that was not placed, each with why
};

// Hands a local file to the system's opener (on a phone, the app registered
// for its type; here, the game). Returns at once; onResult, when given, runs
// once with the outcome, on a thread of the opener's choosing. A program
// that took the file is watched for as long as it runs: if it ends badly
// later, onResult runs once more, with Failed and afterHandOff set.
class FileOpener {
 public:
  virtual ~FileOpener() = default;
  virtual void OpenFile(const std::string& absolutePath, Action<FileOpenResult> onResult) = 0;
};

}  // namespace Platform
