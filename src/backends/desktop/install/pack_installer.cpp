#include "backends/desktop/install/pack_installer.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "addon/pack_manifest.h"
#include "backends/desktop/storage/unique_fd.h"
#include "engine/log.h"

namespace Platform::Desktop {
namespace {

namespace fs = std::filesystem;
using Outcome = FileOpenResult::Outcome;

constexpr const char* kManifest = "manifest.json";
constexpr std::uint64_t kMaxManifestBytes = 1 << 20;
constexpr std::size_t kMaxFolderName = 64;
constexpr std::size_t kMaxShownName = 60;

struct InstalledPack {
  PackVersion version;
  std::string folder;  // full path
};

struct PlannedPack {
  PackManifest manifest;
  std::string root;  // its folder in the archive, "" for the archive itself
  std::vector<const ArchiveFile*> files;
  std::string packsDir;   // gameFolder/behavior_packs or resource_packs
  std::string target;     // full path it ends up at
  std::string replaces;   // full path of an older version, or ""
  std::string temporary;  // while unpacking
  std::string backup;     // where the older version waits until the end
  // Held on the temporary and backup folders while this install runs, so a
  // later install can tell what a crash abandoned from what is being written.
  UniqueFd temporaryLock;
  UniqueFd backupLock;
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

// A name from a manifest as the user may see it: no control characters, no
// markup, no colour codes, not too long.
std::string ShownName(const std::string& name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c == 0xC2 && i + 2 < name.size() && static_cast<unsigned char>(name[i + 1]) == 0xA7) {
      i += 2;  // "§x", the game's colour code
      continue;
    }
    if (c < 0x20 || c == 0x7f || c == '<' || c == '>') continue;
    out += name[i];
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  if (out.size() > kMaxShownName) {
    std::size_t cut = kMaxShownName;
    while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
    out = out.substr(0, cut) + "…";
  }
  return out;
}

// A folder name made of letters, digits, '.', '_' and '-' only.
std::string FolderName(std::string base, const std::string& uuid) {
  for (const char* suffix : {".mcpack", ".zip"}) {
    const std::string s = suffix;
    if (base.size() > s.size() && base.compare(base.size() - s.size(), s.size(), s) == 0) {
      base.resize(base.size() - s.size());
    }
  }
  std::string out;
  for (unsigned char c : base) {
    out += std::isalnum(c) || c == '.' || c == '-' || c == '_' ? static_cast<char>(c) : '_';
  }
  while (!out.empty() && (out.front() == '.' || out.front() == '-' || out.front() == '_')) {
    out.erase(out.begin());
  }
  if (out.size() > kMaxFolderName) out.resize(kMaxFolderName);
  return out.empty() ? uuid : out;
}

std::optional<PackManifest> ReadInstalledManifest(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec) || fs::file_size(file, ec) > kMaxManifestBytes || ec) {
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  try {
    return ParsePackManifest(text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Every pack the game folder holds, by uuid; the newest copy wins.
std::map<std::string, InstalledPack> ScanInstalled(const std::string& gameFolder) {
  std::map<std::string, InstalledPack> installed;
  for (const auto kind : {PackManifest::Kind::Behavior, PackManifest::Kind::Resources}) {
    const fs::path dir = fs::path(gameFolder) / PackFolderName(kind);
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.empty() || name.front() == '.') continue;
      const auto manifest = ReadInstalledManifest(it->path() / kManifest);
      if (!manifest) continue;
      auto [at, added] = installed.try_emplace(
          manifest->uuid, InstalledPack{manifest->version, it->path().string()});
      if (!added && at->second.version < manifest->version) {
        at->second = {manifest->version, it->path().string()};
      }
    }
  }
  return installed;
}

bool IsBelow(const std::string& path, const std::string& root) {
  return root.empty() || (path.size() > root.size() && path.compare(0, root.size(), root) == 0 &&
                          path[root.size()] == '/');
}

// The packs of an archive: every folder with a manifest.json that no other
// such folder holds (a pack's own sub-folders may carry manifests of their
// own, which belong to it).
std::vector<PlannedPack> FindPacks(const AddonArchive& archive) {
  std::set<std::string> manifestFolders;
  for (const auto& file : archive.Files()) {
    const auto slash = file.path.rfind('/');
    const std::string name = slash == std::string::npos ? file.path : file.path.substr(slash + 1);
    if (name == kManifest)
      manifestFolders.insert(slash == std::string::npos ? "" : file.path.substr(0, slash));
  }
  std::vector<PlannedPack> packs;
  for (const auto& folder : manifestFolders) {
    const bool nested = std::any_of(
        manifestFolders.begin(), manifestFolders.end(),
        [&](const std::string& other) { return other != folder && IsBelow(folder, other); });
    if (nested) continue;
    PlannedPack pack;
    pack.root = folder;
    packs.push_back(std::move(pack));
  }
  for (const auto& file : archive.Files()) {
    for (auto& pack : packs) {
      if (IsBelow(file.path, pack.root)) {
        pack.files.push_back(&file);
        break;
      }
    }
  }
  return packs;
}

std::string RelativeTo(const std::string& path, const std::string& root) {
  return root.empty() ? path : path.substr(root.size() + 1);
}

// A name in dir that exists neither there nor among `taken`.
std::string FreeName(const std::string& dir, const std::string& wanted, const std::string& uuid,
                     std::set<std::string>& taken) {
  auto isFree = [&](const std::string& name) {
    std::error_code ec;
    return !taken.count(dir + "/" + name) && !fs::exists(fs::path(dir) / name, ec) && !ec;
  };
  std::string name = wanted;
  if (!isFree(name)) name = wanted + "_" + uuid.substr(0, 8);
  for (int n = 2; !isFree(name); ++n)
    name = wanted + "_" + uuid.substr(0, 8) + "_" + std::to_string(n);
  taken.insert(dir + "/" + name);
  return dir + "/" + name;
}

// rename() that never replaces what is there.
bool RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // A file system without the flag: the name was free when it was chosen.
  std::error_code ec;
  if (fs::exists(to, ec)) {
    errno = EEXIST;
    return false;
  }
  return ::rename(from.c_str(), to.c_str()) == 0;
}

constexpr std::string_view kTemporaryFolderMark = ".addonshelf-";

// A fresh folder of ours in dir, locked for as long as lock stays open.
std::string MakeTemporaryFolder(const std::string& dir, const char* tag, UniqueFd& lock) {
  std::string pattern = dir + "/" + std::string(kTemporaryFolderMark) + tag + "-XXXXXX";
  if (!::mkdtemp(pattern.data())) throw std::runtime_error(Errno("cannot make a folder in " + dir));
  lock = UniqueFd(::open(pattern.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!lock || ::flock(lock.get(), LOCK_EX) != 0) {
    const std::string error = Errno("cannot lock " + pattern);
    ::rmdir(pattern.c_str());
    throw std::runtime_error(error);
  }
  return pattern;
}

// What a crashed install left in a packs folder: an unpacked pack that never
// took its name ("new", removed), or an older version moved aside ("old"):
// put back under a name of its own if no other copy of that pack is in the
// game folder (`present`: the uuids there, which it adds to), removed
// otherwise. Folders a running install holds are left alone. True when a pack
// was put back.
bool RecoverAbandonedFolders(const std::string& packsDir, std::set<std::string>& present,
                             std::set<std::string>& taken) {
  std::error_code ec;
  std::vector<fs::path> abandoned;
  for (fs::directory_iterator it(packsDir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const bool ours = name.size() == kTemporaryFolderMark.size() + 10 &&
                      name.compare(0, kTemporaryFolderMark.size(), kTemporaryFolderMark) == 0 &&
                      (name.compare(kTemporaryFolderMark.size(), 4, "new-") == 0 ||
                       name.compare(kTemporaryFolderMark.size(), 4, "old-") == 0);
    if (ours && it->is_directory(ec) && !it->is_symlink(ec)) abandoned.push_back(it->path());
  }
  bool putBack = false;
  for (const fs::path& folder : abandoned) {
    UniqueFd lock(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!lock || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) continue;  // in use
    const bool older =
        folder.filename().string().compare(kTemporaryFolderMark.size(), 4, "old-") == 0;
    std::optional<PackManifest> manifest;
    if (older) manifest = ReadInstalledManifest(folder / kManifest);
    if (manifest && !present.count(manifest->uuid)) {
      const std::string back =
          FreeName(packsDir, FolderName(manifest->name, manifest->uuid), manifest->uuid, taken);
      if (RenameNoReplace(folder.string(), back)) {
        Log::Warning("An install was cut short; the earlier copy of pack " + manifest->uuid +
                     " is back at " + Printable(back));
        present.insert(manifest->uuid);
        putBack = true;
        continue;
      }
    }
    fs::remove_all(folder, ec);
    Log::Info("Removed a folder an install left half-done: " + Printable(folder.string()));
  }
  return putBack;
}

void MakeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
    throw std::runtime_error(Errno("cannot make " + path));
  }
}

// Unpacks one pack below its own fresh temporary folder. Every path was
// checked when the archive opened, and every folder below the temporary one
// is made here, so no part of a path can lead elsewhere.
void Unpack(const AddonArchive& archive, PlannedPack& pack) {
  pack.temporary = MakeTemporaryFolder(pack.packsDir, "new", pack.temporaryLock);
  ::chmod(pack.temporary.c_str(), 0755);
  for (const ArchiveFile* file : pack.files) {
    const std::string relative = RelativeTo(file->path, pack.root);
    for (auto slash = relative.find('/'); slash != std::string::npos;
         slash = relative.find('/', slash + 1)) {
      MakeFolder(pack.temporary + "/" + relative.substr(0, slash));
    }
    const std::string target = pack.temporary + "/" + relative;
    UniqueFd fd(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!fd) throw std::runtime_error(Errno("cannot write " + target));
    archive.CopyTo(*file, fd.get());
    if (::fsync(fd.get()) != 0 || fd.Close() != 0) {
      throw std::runtime_error(Errno("cannot write " + target));
    }
  }
}

void RemoveQuietly(const std::string& path) {
  if (path.empty()) return;
  std::error_code ec;
  fs::remove_all(path, ec);
}

std::string Shown(const PlannedPack& pack) {
  std::string name = ShownName(pack.manifest.name);
  if (name.empty()) name = fs::path(pack.target).filename().string();
  return name;
}

}  // namespace

FileOpenResult InstallAddonPacks(const std::string& archivePath, const std::string& gameFolder,
                                 const ArchiveLimits& limits) {
  std::optional<AddonArchive> archive;
  std::vector<PlannedPack> packs;
  try {
    archive.emplace(AddonArchive::Open(archivePath, limits));
    packs = FindPacks(*archive);
    if (packs.empty()) throw ArchiveRefused("no pack (no manifest.json) in it");
    std::set<std::string> uuids;
    for (auto& pack : packs) {
      const auto manifest = std::find_if(pack.files.begin(), pack.files.end(), [&](auto* f) {
        return RelativeTo(f->path, pack.root) == kManifest;
      });
      if ((*manifest)->size > kMaxManifestBytes)
        throw ArchiveRefused("a manifest.json is too large");
      try {
        pack.manifest = ParsePackManifest(archive->Read(**manifest));
      } catch (const ArchiveRefused&) {
        throw;
      } catch (const std::exception& e) {
        throw ArchiveRefused((pack.root.empty() ? std::string() : pack.root + "/") + kManifest +
                             ": " + e.what());
      }
      if (!uuids.insert(pack.manifest.uuid).second) {
        throw ArchiveRefused("two packs share the uuid " + pack.manifest.uuid);
      }
    }
  } catch (const ArchiveRefused& e) {
    return Result(Outcome::Refused, e.what());
  } catch (const std::exception& e) {
    return Result(Outcome::Refused, std::string("unreadable add-on: ") + e.what());
  }

  FileOpenResult result;
  result.folder = gameFolder;
  std::set<std::string> taken;
  auto installed = ScanInstalled(gameFolder);
  std::set<std::string> present;
  for (const auto& [uuid, pack] : installed) present.insert(uuid);
  bool putBack = false;
  for (const auto kind : {PackManifest::Kind::Behavior, PackManifest::Kind::Resources}) {
    putBack |= RecoverAbandonedFolders(gameFolder + "/" + PackFolderName(kind), present, taken);
  }
  // A pack put back is installed again, in its version, for what follows.
  if (putBack) installed = ScanInstalled(gameFolder);
  std::vector<PlannedPack*> toInstall;
  for (auto& pack : packs) {
    pack.packsDir = gameFolder + "/" + PackFolderName(pack.manifest.kind);
    if (const auto it = installed.find(pack.manifest.uuid); it != installed.end()) {
      if (!(it->second.version < pack.manifest.version)) {
        std::string name = ShownName(pack.manifest.name);
        if (name.empty()) name = fs::path(it->second.folder).filename().string();
        result.kept.push_back(name + " " + it->second.version.Text());
        Log::Info("Pack " + pack.manifest.uuid + " is installed at " +
                  Printable(it->second.folder) + " in version " + it->second.version.Text() +
                  "; not replaced by " + pack.manifest.version.Text());
        continue;
      }
      pack.replaces = it->second.folder;
    }
    const bool sameFolder =
        !pack.replaces.empty() && fs::path(pack.replaces).parent_path() == fs::path(pack.packsDir);
    pack.target =
        sameFolder
            ? pack.replaces
            : FreeName(pack.packsDir,
                       FolderName(pack.root.empty() ? pack.manifest.name
                                                    : fs::path(pack.root).filename().string(),
                                  pack.manifest.uuid),
                       pack.manifest.uuid, taken);
    toInstall.push_back(&pack);
  }
  if (toInstall.empty()) {
    result.outcome = Outcome::AlreadyInstalled;
    return result;
  }

  // Unpack everything first; only then does anything take a real name.
  auto discardTemporaries = [&] {
    for (auto* pack : toInstall) RemoveQuietly(pack->temporary);
  };
  try {
    for (auto* pack : toInstall) {
      std::error_code ec;
      fs::create_directories(pack->packsDir, ec);
      if (ec) throw std::runtime_error("cannot make " + pack->packsDir + ": " + ec.message());
      Unpack(*archive, *pack);
    }
  } catch (const std::exception& e) {
    discardTemporaries();
    return Result(Outcome::Failed, e.what());
  }

  std::vector<std::function<void()>> undo;
  try {
    for (auto* pack : toInstall) {
      if (!pack->replaces.empty()) {
        // Renamed over an empty folder of our own: the older version is never
        // without a name.
        UniqueFd placeholderLock;
        pack->backup = MakeTemporaryFolder(fs::path(pack->replaces).parent_path().string(), "old",
                                           placeholderLock);
        // The lock goes with the folder, so the older version is held under
        // its new name too.
        pack->backupLock =
            UniqueFd(::open(pack->replaces.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!pack->backupLock || ::flock(pack->backupLock.get(), LOCK_EX) != 0) {
          throw std::runtime_error(Errno("cannot lock " + pack->replaces));
        }
        if (::rename(pack->replaces.c_str(), pack->backup.c_str()) != 0) {
          throw std::runtime_error(Errno("cannot move " + pack->replaces + " aside"));
        }
        undo.push_back([pack] { ::rename(pack->backup.c_str(), pack->replaces.c_str()); });
      }
      if (!RenameNoReplace(pack->temporary, pack->target)) {
        throw std::runtime_error(Errno("cannot move the pack to " + pack->target));
      }
      undo.push_back([pack] { ::rename(pack->target.c_str(), pack->temporary.c_str()); });
    }
  } catch (const std::exception& e) {
    for (auto it = undo.rbegin(); it != undo.rend(); ++it) (*it)();
    discardTemporaries();
    return Result(Outcome::Failed, e.what());
  }
  for (auto* pack : toInstall) {
    RemoveQuietly(pack->backup);
    const std::string into = PackFolderName(pack->manifest.kind);
    result.installed.push_back(Shown(*pack) + " (" + into + ")");
    if (std::find(result.installedInto.begin(), result.installedInto.end(), into) ==
        result.installedInto.end()) {
      result.installedInto.push_back(into);
    }
    Log::Info("Installed pack " + pack->manifest.uuid + " " + pack->manifest.version.Text() +
              " into " + Printable(pack->target));
  }
  result.outcome = Outcome::Installed;
  return result;
}

}  // namespace Platform::Desktop
