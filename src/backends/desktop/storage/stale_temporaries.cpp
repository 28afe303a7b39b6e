#include "backends/desktop/storage/stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <set>

#include "backends/desktop/storage/unique_fd.h"
#include "engine/log.h"
#include "platform/files.h"

namespace Platform::Desktop {
namespace {

struct DirCloser {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

// Removes one candidate if it is ours and abandoned; true when it went.
bool RemoveIfStale(int folderFd, const std::string& folder, const std::string& name) {
  // O_NOFOLLOW: we never make links, so a link of our form is not ours and
  // its target is never touched. O_NONBLOCK: a FIFO must not stall the start.
  UniqueFd fd(::openat(folderFd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
  if (!fd) return false;
  struct stat opened {};
  if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) return false;
  // A live writer holds its lock; we may only take an abandoned file. Our
  // own writers take a flock, the Java plugin's a record lock (what Java's
  // FileChannel.lock takes): both are asked.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return false;
  struct flock probe {};
  probe.l_type = F_RDLCK;
  probe.l_whence = SEEK_SET;
  if (::fcntl(fd.get(), F_OFD_GETLK, &probe) != 0 || probe.l_type != F_UNLCK) return false;
  // The name must still be the file we locked before we unlink it.
  struct stat named {};
  if (::fstatat(folderFd, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) {
    return false;
  }
  if (::unlinkat(folderFd, name.c_str(), 0) != 0) {
    Log::Warning("Could not remove the stale temporary " + folder + "/" + name + ": " +
                 std::strerror(errno));
    return false;
  }
  return true;
}

}  // namespace

int RemoveStaleTemporaries(const std::string& folder) {
  std::unique_ptr<DIR, DirCloser> dir(::opendir(folder.c_str()));
  if (!dir) return 0;
  const int folderFd = ::dirfd(dir.get());
  // Names first, removals after: unlinking while reading a folder may make
  // readdir skip or repeat entries.
  std::vector<std::string> candidates;
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string name = entry->d_name;
    if (IsTemporaryName(name)) candidates.push_back(name);
  }
  int removed = 0;
  for (const std::string& name : candidates) {
    if (RemoveIfStale(folderFd, folder, name)) ++removed;
  }
  return removed;
}

int RemoveStaleTemporaries(const std::vector<std::string>& folders) {
  std::set<std::filesystem::path> seen;
  int removed = 0;
  for (const std::string& folder : folders) {
    std::error_code ec;
    std::filesystem::path key = std::filesystem::weakly_canonical(folder, ec);
    if (ec) key = folder;
    if (!seen.insert(key).second) continue;
    removed += RemoveStaleTemporaries(folder);
  }
  return removed;
}

}  // namespace Platform::Desktop
