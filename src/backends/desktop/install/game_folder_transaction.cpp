#include "backends/desktop/install/game_folder_transaction.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include "addon/rename_no_replace.h"
#include "backends/desktop/install/pack_folder_names.h"
#include "engine/log.h"

namespace Platform::Desktop {
namespace {

namespace fs = std::filesystem;

constexpr const char* kJournal = "journal";
constexpr const char* kSlotPrefix = "slot-";
// What an earlier layout of ours left inside the pack folders themselves.
constexpr std::string_view kOldMark = ".addonshelf-";
// The kinds of folder a journal may name a target in.
constexpr Addon::PackKind kTargetKinds[] = {Addon::PackKind::Behavior, Addon::PackKind::Resources,
                                            Addon::PackKind::Skins, Addon::PackKind::WorldTemplate};

std::string Errno(const std::string& what) {
  return what + ": " + std::strerror(errno);
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

void RemoveTree(const std::string& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
  if (ec) Log::Warning("Could not remove " + Printable(path) + ": " + ec.message());
}

// A journal names its target relative to the game folder, as
// "<kind folder>/<plain name>"; anything else is not ours to follow.
std::optional<std::string> ReadJournal(const std::string& slot, const std::string& game) {
  const int fd = ::open((slot + "/" + kJournal).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  char buffer[512];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  ::close(fd);
  if (n <= 0) return std::nullopt;
  const std::string text(buffer, static_cast<std::size_t>(n));
  const auto slash = text.find('/');
  if (slash == std::string::npos || text.back() != '\n') return std::nullopt;
  const std::string folder = text.substr(0, slash);
  const std::string name = text.substr(slash + 1, text.size() - slash - 2);
  bool known = false;
  for (const auto kind : kTargetKinds) known |= folder == Addon::GameFolderOf(kind);
  // Our installs write plain names a file system takes: a control character
  // (a NUL would cut the path short at the pack folder itself) or a name past
  // NAME_MAX was never written by one.
  const bool control = std::any_of(name.begin(), name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  if (!known || name.empty() || name == "." || name == ".." || control || name.size() > NAME_MAX ||
      name.find_first_of("/\\") != std::string::npos || name.front() == '.') {
    return std::nullopt;
  }
  return game + "/" + folder + "/" + name;
}

// Sets one slot right and removes it. With a journal and its target gone
// (a crash between the two renames), the new pack takes the name if it is
// there, else the old one goes back; in every other case the name holds what
// it should and the slot's content is not needed.
void SettleSlot(const std::string& slot, const std::string& game, bool afterCrash) {
  if (const auto target = ReadJournal(slot, game); target && !Exists(*target)) {
    const std::string fresh = slot + "/pack", old = slot + "/old";
    // The pack folder itself may have gone meanwhile.
    ::mkdir(fs::path(*target).parent_path().c_str(), 0755);
    if (Exists(fresh) && Addon::RenameNoReplace(fresh, *target)) {
      Log::Warning(
          "An install was cut short between its two steps; finished it: the new pack is "
          "at " +
          Printable(*target));
    } else if (Exists(old) && Addon::RenameNoReplace(old, *target)) {
      Log::Warning("An install was cut short between its two steps; the earlier pack is back at " +
                   Printable(*target));
    } else {
      Log::Error("An install was cut short and " + Printable(*target) +
                 " could not be set right: " + std::strerror(errno));
      return;  // keep the slot: it may hold the only copy
    }
  }
  RemoveTree(slot);
  if (afterCrash) Log::Info("Removed what a cut-short install left: " + Printable(slot));
}

// Folders the earlier layout left in a pack folder: an unpacked pack that
// never took its name ("new", removed), or an older version moved aside
// ("old"): put back under a name of its own if no other copy of that pack is
// in the game folder, removed otherwise. Folders a running install holds
// (locked) are left alone.
int SettleOldLayout(const std::string& game) {
  int settled = 0;
  std::set<std::string> present;
  for (const auto& [uuid, pack] : ScanInstalledPacks(game)) present.insert(uuid);
  std::set<std::string> taken;
  for (const auto kind : kTargetKinds) {
    const std::string packsDir = game + "/" + Addon::GameFolderOf(kind);
    std::error_code ec;
    std::vector<fs::path> abandoned;
    for (fs::directory_iterator it(packsDir, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      const bool ours = name.size() == kOldMark.size() + 10 &&
                        name.compare(0, kOldMark.size(), kOldMark) == 0 &&
                        (name.compare(kOldMark.size(), 4, "new-") == 0 ||
                         name.compare(kOldMark.size(), 4, "old-") == 0);
      if (ours && it->is_directory(ec) && !it->is_symlink(ec)) abandoned.push_back(it->path());
    }
    for (const fs::path& folder : abandoned) {
      UniqueFd lock(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
      if (!lock || ::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) continue;  // in use
      ++settled;
      const bool older = folder.filename().string().compare(kOldMark.size(), 4, "old-") == 0;
      std::optional<Addon::PackManifest> manifest;
      if (older) manifest = Addon::ReadInstalledManifest((folder / "manifest.json").string());
      if (manifest && !present.count(manifest->uuid)) {
        const std::string back = FreeFolderName(
            packsDir, PackFolderName(manifest->name, manifest->uuid), manifest->uuid, taken);
        if (Addon::RenameNoReplace(folder.string(), back)) {
          Log::Warning("An install was cut short; the earlier copy of pack " + manifest->uuid +
                       " is back at " + Printable(back));
          present.insert(manifest->uuid);
          continue;
        }
      }
      RemoveTree(folder.string());
      Log::Info("Removed a folder an install left half-done: " + Printable(folder.string()));
    }
  }
  return settled;
}

// Every slot (and anything else) in a staging folder this process holds.
int SettleStaging(const std::string& staging, const std::string& game) {
  int settled = 0;
  std::error_code ec;
  std::vector<fs::path> entries;
  for (fs::directory_iterator it(staging, ec), end; !ec && it != end; it.increment(ec)) {
    entries.push_back(it->path());
  }
  for (const fs::path& entry : entries) {
    ++settled;
    const std::string name = entry.filename().string();
    if (name.rfind(kSlotPrefix, 0) == 0 && fs::is_directory(fs::symlink_status(entry, ec))) {
      SettleSlot(entry.string(), game, true);
    } else {
      RemoveTree(entry.string());
    }
  }
  return settled;
}

// The staging folder, locked. Waits when `wait`, else gives an empty fd when
// another install holds it. A folder removed by the install that held it
// while this one waited is made again.
UniqueFd LockStaging(const std::string& staging, bool wait) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (::mkdir(staging.c_str(), 0755) != 0 && errno != EEXIST) {
      ThrowErrno("cannot make " + staging);
    }
    UniqueFd fd(::open(staging.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd) {
      if (errno == ENOENT) continue;
      ThrowErrno("cannot open " + staging);
    }
    if (::flock(fd.get(), wait ? LOCK_EX : LOCK_EX | LOCK_NB) != 0) {
      if (!wait && errno == EWOULDBLOCK) return {};
      ThrowErrno("cannot lock " + staging);
    }
    struct stat held {
    }, named{};
    if (::fstat(fd.get(), &held) == 0 && ::lstat(staging.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      return fd;
    }
  }
  throw std::runtime_error("cannot hold " + staging + ": it keeps being replaced");
}

constexpr char kIdLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

}  // namespace

void ThrowErrno(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

int InstallSteps::RenameStep(const std::string& from, const std::string& to, Rename how) {
  switch (how) {
    case Rename::Plain:
      return ::rename(from.c_str(), to.c_str());
    case Rename::NoReplace:
      return Addon::RenameNoReplace(from, to) ? 0 : -1;
    case Rename::Exchange:
      return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE);
  }
  errno = EINVAL;
  return -1;
}

int InstallSteps::SyncStep(int fd) {
  return ::fsync(fd);
}

std::string InstallSteps::NewWorldId() {
  unsigned char bytes[12];
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    ThrowErrno("no random bytes for a world id");
  }
  std::string id;
  for (unsigned char b : bytes) id += kIdLetters[b % (sizeof kIdLetters - 1)];
  return id;
}

InstallSteps& InstallSteps::System() {
  static InstallSteps steps;
  return steps;
}

GameFolderTransaction::GameFolderTransaction(std::string gameFolder, InstallSteps& steps)
    : game_(std::move(gameFolder)), staging_(game_ + "/" + kStagingName), steps_(steps) {
  lock_ = LockStaging(staging_, true);
  SettleStaging(staging_, game_);
  SettleOldLayout(game_);
}

GameFolderTransaction::~GameFolderTransaction() {
  for (const std::string& slot : slots_) SettleSlot(slot, game_, false);
  // Empty now unless a slot had to be kept; another install waiting for the
  // lock makes the folder again.
  ::rmdir(staging_.c_str());
}

std::string GameFolderTransaction::Stage() {
  std::string slot = staging_ + "/" + kSlotPrefix + "XXXXXX";
  if (!::mkdtemp(slot.data())) ThrowErrno("cannot make a folder in " + staging_);
  slots_.push_back(slot);
  ::chmod(slot.c_str(), 0755);
  const std::string pack = slot + "/pack";
  if (::mkdir(pack.c_str(), 0755) != 0) ThrowErrno("cannot make " + pack);
  return pack;
}

void GameFolderTransaction::Place(const std::string& staged, const std::string& target,
                                  bool replace) {
  placements_.push_back({fs::path(staged).parent_path().string(), staged, target, "", replace});
}

void GameFolderTransaction::PlaceWorld(const std::string& staged, const std::string& worldsFolder) {
  placements_.push_back({fs::path(staged).parent_path().string(), staged, "", worldsFolder});
}

void GameFolderTransaction::SyncFolder(const std::string& path) {
  UniqueFd fd(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!fd || steps_.SyncStep(fd.get()) != 0) ThrowErrno("cannot sync " + path);
}

void GameFolderTransaction::Commit(Placement& p) {
  using Rename = InstallSteps::Rename;
  // The kind's folder is made only now, so a refused install makes none.
  const std::string kindFolder =
      p.worldsFolder.empty() ? fs::path(p.target).parent_path().string() : p.worldsFolder;
  std::error_code ec;
  fs::create_directories(kindFolder, ec);
  if (ec) throw std::system_error(ec, "cannot make " + kindFolder);
  if (!p.worldsFolder.empty()) {
    for (int attempt = 0;; ++attempt) {
      const std::string target = p.worldsFolder + "/" + steps_.NewWorldId();
      if (steps_.RenameStep(p.staged, target, Rename::NoReplace) == 0) {
        p.target = target;
        p.placed = true;
        break;
      }
      if ((errno != EEXIST && errno != ENOTEMPTY) || attempt >= 100) {
        ThrowErrno("cannot move the world to " + target);
      }
    }
  } else if (!p.replace) {
    if (steps_.RenameStep(p.staged, p.target, Rename::NoReplace) != 0) {
      ThrowErrno("cannot move the pack to " + p.target);
    }
    p.placed = true;
  } else if (steps_.RenameStep(p.staged, p.target, Rename::Exchange) == 0) {
    p.exchanged = true;
    p.placed = true;
  } else if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
    // No exchange on this file system: two renames, with a journal naming
    // the target first so that a crash between them can be finished.
    const std::string relative = fs::path(p.target).parent_path().filename().string() + "/" +
                                 fs::path(p.target).filename().string() + "\n";
    const std::string journal = p.slot + "/" + kJournal;
    {
      UniqueFd fd(::open((journal + ".tmp").c_str(),
                         O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
      if (!fd ||
          ::write(fd.get(), relative.data(), relative.size()) !=
              static_cast<ssize_t>(relative.size()) ||
          steps_.SyncStep(fd.get()) != 0 || fd.Close() != 0) {
        ThrowErrno("cannot write " + journal);
      }
    }
    if (steps_.RenameStep(journal + ".tmp", journal, Rename::Plain) != 0) {
      ThrowErrno("cannot write " + journal);
    }
    SyncFolder(p.slot);
    const std::string old = p.slot + "/old";
    if (steps_.RenameStep(p.target, old, Rename::NoReplace) != 0) {
      ThrowErrno("cannot move " + p.target + " aside");
    }
    if (steps_.RenameStep(p.staged, p.target, Rename::NoReplace) != 0) {
      const int error = errno;
      if (steps_.RenameStep(old, p.target, Rename::NoReplace) != 0) {
        Log::Error(Errno("Could not put " + Printable(p.target) + " back"));
      }
      errno = error;
      ThrowErrno("cannot move the pack to " + p.target);
    }
    p.placed = true;
  } else {
    ThrowErrno("cannot replace " + p.target);
  }
  SyncFolder(fs::path(p.target).parent_path().string());
  SyncFolder(p.slot);
}

void GameFolderTransaction::Undo(const Placement& p) {
  using Rename = InstallSteps::Rename;
  bool undone = true;
  if (!p.replace) {
    undone = steps_.RenameStep(p.target, p.staged, Rename::NoReplace) == 0;
  } else if (p.exchanged) {
    undone = steps_.RenameStep(p.staged, p.target, Rename::Exchange) == 0;
  } else {
    // Two renames back; should the second fail, the slot keeps the journal
    // and the old pack, and settling it puts the old one back.
    undone = steps_.RenameStep(p.target, p.staged, Rename::NoReplace) == 0 &&
             steps_.RenameStep(p.slot + "/old", p.target, Rename::NoReplace) == 0;
  }
  if (!undone) Log::Error(Errno("Could not take back the install of " + Printable(p.target)));
}

std::vector<std::string> GameFolderTransaction::Commit() {
  try {
    for (Placement& placement : placements_) Commit(placement);
  } catch (const std::exception&) {
    // Latest first; one that failed before taking its name has put itself
    // back already.
    for (auto it = placements_.rbegin(); it != placements_.rend(); ++it) {
      if (it->placed) Undo(*it);
    }
    throw;
  }
  std::vector<std::string> paths;
  for (const Placement& p : placements_) paths.push_back(p.target);
  return paths;
}

int RecoverGameFolder(const std::string& gameFolder) {
  struct stat info {};
  if (::stat(gameFolder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return 0;
  int settled = 0;
  const std::string staging = gameFolder + "/" + GameFolderTransaction::kStagingName;
  if (Exists(staging)) {
    try {
      if (UniqueFd lock = LockStaging(staging, false)) {
        settled += SettleStaging(staging, gameFolder);
        ::rmdir(staging.c_str());
      } else {
        Log::Info("An install into " + Printable(gameFolder) +
                  " is running; its work is left alone");
      }
    } catch (const std::exception& e) {
      Log::Warning(std::string("Could not look at what installs left: ") + e.what());
    }
  }
  settled += SettleOldLayout(gameFolder);
  if (settled > 0) {
    Log::Info("Game folder " + Printable(gameFolder) + ": set right " + std::to_string(settled) +
              " thing(s) cut-short installs left");
  }
  return settled;
}

std::map<std::string, InstalledPack> ScanInstalledPacks(const std::string& gameFolder) {
  std::map<std::string, InstalledPack> installed;
  for (const auto kind : kTargetKinds) {
    const fs::path dir = fs::path(gameFolder) / Addon::GameFolderOf(kind);
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (name.empty() || name.front() == '.') continue;
      const auto manifest = Addon::ReadInstalledManifest((it->path() / "manifest.json").string());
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

}  // namespace Platform::Desktop
