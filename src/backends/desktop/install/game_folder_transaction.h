#pragma once

#include <map>
#include <string>
#include <vector>

#include "addon/pack_manifest.h"
#include "backends/desktop/storage/unique_fd.h"

namespace Platform::Desktop {

// The file-system steps of a game-folder install whose order keeps it safe
// from a crash. Tests derive from it to fail a step or to end the process
// between two of them.
class InstallSteps {
 public:
  enum class Rename {
    Plain,      // rename(2)
    NoReplace,  // Addon::RenameNoReplace
    Exchange,   // renameat2(RENAME_EXCHANGE): both names must exist
  };
  virtual ~InstallSteps() = default;
  // 0, or -1 with errno set, as rename(2).
  virtual int RenameStep(const std::string& from, const std::string& to, Rename how);
  // fsync(2) of a file or a folder.
  virtual int SyncStep(int fd);
  // A folder name for a new world, as the game makes them: 12 letters and digits.
  virtual std::string NewWorldId();

  static InstallSteps& System();
};

// The working folder of installs into a game folder (games/com.mojang):
// <game>/.addonshelf-staging/, beside the folders the game scans and so on
// their file system. An install holds it locked while it runs; each pack is
// unpacked there into a slot of its own and only then takes its name:
//
// - a new name by a rename that replaces nothing;
// - an installed pack by renameat2(RENAME_EXCHANGE), which swaps the two
//   folders in one step (the old one is then removed with the slot);
// - where the file system refuses the exchange, by two renames (old aside
//   into the slot, new into place) after a journal in the slot has named
//   the target, so that a start after a crash between them can finish.
//
// Whatever a crash leaves is set right by the next Recover (at every start,
// and before every install): the name holds the old pack or the new one, and
// no folder of ours stays in the game folder.
class GameFolderTransaction {
 public:
  static constexpr const char* kStagingName = ".addonshelf-staging";

  // Makes and locks the staging folder (waiting while another install into
  // this game folder runs) and recovers what earlier installs left. Throws
  // std::runtime_error when the folder cannot be made or locked.
  GameFolderTransaction(std::string gameFolder, InstallSteps& steps);
  // Removes every slot of this install and the staging folder when it is
  // empty: the older versions a committed install replaced, or everything a
  // failed one unpacked.
  ~GameFolderTransaction();
  GameFolderTransaction(const GameFolderTransaction&) = delete;
  GameFolderTransaction& operator=(const GameFolderTransaction&) = delete;

  // A fresh, empty folder to unpack one pack into; Place it afterwards.
  std::string Stage();
  // At Commit, `staged` takes the name `target` (a folder inside a kind
  // folder of the game folder). With `replace`, target is an installed pack
  // that it takes the place of; otherwise the name must be free.
  void Place(const std::string& staged, const std::string& target, bool replace);
  // At Commit, `staged` becomes a world of its own in `worldsFolder`, under a
  // fresh id (a clash takes another id; no world is ever replaced).
  void PlaceWorld(const std::string& staged, const std::string& worldsFolder);

  // Takes every placement in order, syncing as it goes. Returns the final
  // path of each, in the order placed. When one fails, those done are undone
  // (the old packs back under their names, the new names free again) and
  // std::runtime_error says what failed.
  std::vector<std::string> Commit();

  const std::string& StagingFolder() const { return staging_; }

 private:
  struct Placement {
    std::string slot, staged, target, worldsFolder;
    bool replace = false;
    bool exchanged = false;  // the exchange road was taken (else two renames)
    bool placed = false;     // target holds the staged folder now
  };
  void Commit(Placement& placement);
  void Undo(const Placement& placement);
  void SyncFolder(const std::string& path);

  std::string game_;
  std::string staging_;
  InstallSteps& steps_;
  UniqueFd lock_;
  std::vector<std::string> slots_;
  std::vector<Placement> placements_;
};

// Sets right what installs cut short left in a game folder (see
// GameFolderTransaction), logging each thing it did; leaves alone the work of
// an install that is running now. A game folder that does not exist has
// nothing to recover. Returns how many leftovers it dealt with.
int RecoverGameFolder(const std::string& gameFolder);

// The packs installed in a game folder's pack folders (all kinds but worlds),
// by uuid; of two copies of one pack the newer counts.
struct InstalledPack {
  Addon::PackVersion version;
  std::string folder;  // full path
};
std::map<std::string, InstalledPack> ScanInstalledPacks(const std::string& gameFolder);

}  // namespace Platform::Desktop
