#include "backends/desktop/install/pack_installer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

#include "addon/addon_contents.h"
#include "backends/desktop/install/pack_folder_names.h"
#include "backends/desktop/storage/unique_fd.h"
#include "engine/log.h"

namespace Platform::Desktop {
namespace {

namespace fs = std::filesystem;
using Addon::PackKind;
using Outcome = FileOpenResult::Outcome;

// One part of the add-on on its way into the game folder.
struct Planned {
  const Addon::AddonPart* part = nullptr;
  std::string kindFolder;  // gameFolder/<the kind's folder>
  std::string target;      // a pack's name there; a world's is chosen when it is placed
  bool replace = false;    // target is an older version of this pack
  std::string staged;
};

FileOpenResult Result(Outcome outcome, std::string reason = {}) {
  FileOpenResult result;
  result.outcome = outcome;
  result.reason = std::move(reason);
  return result;
}

std::string Errno(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

void SyncPath(const std::string& path, InstallSteps& steps) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd || steps.SyncStep(fd.get()) != 0) throw std::runtime_error(Errno("cannot sync " + path));
}

// Unpacks one part into its own fresh staging folder. Every path was checked
// when the archive opened, and every folder below `into` is made here, so no
// part of a path can lead elsewhere. Files and folders are synced before
// the part takes its name, so a crash never leaves a torn pack under it.
void Unpack(const Addon::AddonArchive& archive, const Addon::AddonPart& part,
            const std::string& into, InstallSteps& steps) {
  std::vector<std::string> folders{into};
  std::set<std::string> made;
  for (const std::size_t index : part.files) {
    const Addon::ArchiveFile& file = archive.Files()[index];
    const std::string relative = part.Relative(file.path);
    for (auto slash = relative.find('/'); slash != std::string::npos;
         slash = relative.find('/', slash + 1)) {
      const std::string folder = into + "/" + relative.substr(0, slash);
      if (!made.insert(folder).second) continue;
      if (::mkdir(folder.c_str(), 0755) != 0)
        throw std::runtime_error(Errno("cannot make " + folder));
      folders.push_back(folder);
    }
    const std::string target = into + "/" + relative;
    UniqueFd fd(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd) throw std::runtime_error(Errno("cannot write " + target));
    archive.CopyTo(file, fd.get());
    if (steps.SyncStep(fd.get()) != 0 || fd.Close() != 0) {
      throw std::runtime_error(Errno("cannot write " + target));
    }
  }
  for (auto it = folders.rbegin(); it != folders.rend(); ++it) SyncPath(*it, steps);
}

void AddOnce(std::vector<std::string>& list, const std::string& item) {
  if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

}  // namespace

FileOpenResult InstallAddonPacks(const std::string& archivePath, const std::string& gameFolder,
                                 const Addon::ArchiveLimits& limits, InstallSteps& steps) {
  std::optional<Addon::AddonContents> contents;
  try {
    contents.emplace(Addon::ReadAddon(archivePath, limits));
  } catch (const Addon::ArchiveRefused& e) {
    return Result(Outcome::Refused, e.what());
  } catch (const std::exception& e) {
    return Result(Outcome::Refused, std::string("unreadable add-on: ") + e.what());
  }
  for (const std::string& item : contents->notPlaced) {
    Log::Warning("Not placed from " + Printable(archivePath) + ": " + item);
  }

  FileOpenResult result;
  result.folder = gameFolder;
  result.notPlaced = contents->notPlaced;
  try {
    // Made (and what earlier installs left set right) before the game
    // folder is looked at, so the scan sees settled packs.
    GameFolderTransaction transaction(gameFolder, steps);
    const auto installed = ScanInstalledPacks(gameFolder);
    std::set<std::string> taken;
    std::vector<Planned> plan;
    for (const Addon::AddonPart& part : contents->parts) {
      Planned planned;
      planned.part = &part;
      planned.kindFolder = gameFolder + "/" + Addon::GameFolderOf(part.kind);
      if (part.kind == PackKind::World) {
        plan.push_back(std::move(planned));
        continue;
      }
      const Addon::PackManifest& manifest = *part.manifest;
      for (const std::string& problem : manifest.uuidProblems) {
        Log::Info("Pack " + manifest.uuid + ": " + problem);
      }
      std::string replaces;
      if (const auto it = installed.find(manifest.uuid); it != installed.end()) {
        if (!(it->second.version < manifest.version)) {
          result.kept.push_back(part.name + " " + it->second.version.Text());
          Log::Info("Pack " + manifest.uuid + " is installed at " + Printable(it->second.folder) +
                    " in version " + it->second.version.Text() + "; not replaced by " +
                    manifest.version.Text());
          continue;
        }
        replaces = it->second.folder;
      }
      if (!replaces.empty() && fs::path(replaces).parent_path() == fs::path(planned.kindFolder)) {
        planned.target = replaces;
        planned.replace = true;
      } else {
        const std::string base =
            part.root.empty() ? manifest.name : fs::path(part.root).filename().string();
        planned.target = FreeFolderName(planned.kindFolder, PackFolderName(base, manifest.uuid),
                                        manifest.uuid, taken);
      }
      plan.push_back(std::move(planned));
    }
    if (plan.empty()) {
      result.outcome = Outcome::AlreadyInstalled;
      return result;
    }

    // Everything is unpacked (and its data found sound) before anything
    // takes a name in the folders the game reads.
    try {
      for (Planned& planned : plan) {
        planned.staged = transaction.Stage();
        Unpack(contents->archive, *planned.part, planned.staged, steps);
        if (planned.part->kind == PackKind::World) {
          transaction.PlaceWorld(planned.staged, planned.kindFolder);
        } else {
          transaction.Place(planned.staged, planned.target, planned.replace);
        }
      }
    } catch (const Addon::ArchiveRefused& e) {
      return Result(Outcome::Refused, e.what());
    }
    const std::vector<std::string> paths = transaction.Commit();
    for (std::size_t i = 0; i < plan.size(); ++i) {
      const Addon::AddonPart& part = *plan[i].part;
      const std::string into = Addon::GameFolderOf(part.kind);
      result.placed.push_back({part.name, part.kind, paths[i]});
      result.installed.push_back(part.name + " (" + into + ")");
      AddOnce(result.installedInto, into);
      Log::Info(std::string("Installed ") + Addon::KindName(part.kind) + " " +
                Printable(part.name) +
                (part.manifest ? " " + part.manifest->uuid + " " + part.manifest->version.Text()
                               : std::string()) +
                " into " + Printable(paths[i]));
    }
  } catch (const std::exception& e) {
    // The transaction has taken back what it placed and removed what it
    // unpacked.
    FileOpenResult failed = Result(Outcome::Failed, e.what());
    failed.notPlaced = std::move(result.notPlaced);
    return failed;
  }
  result.outcome = Outcome::Installed;
  return result;
}

}  // namespace Platform::Desktop
