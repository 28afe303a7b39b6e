#include "backends/desktop/storage/atomic_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <system_error>

#include "engine/sha256.h"
#include "platform/files.h"

namespace Platform::Desktop {

std::string ParentFolder(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

UniqueFd OpenLockedForWriting(const std::string& path, int flags) {
  for (;;) {
    UniqueFd fd(::open(path.c_str(), flags | O_RDWR | O_CLOEXEC, 0666));
    if (!fd) return fd;
    int locked;
    do {
      locked = ::flock(fd.get(), LOCK_EX);
    } while (locked != 0 && errno == EINTR);
    // A file system without locks cannot be cleaned up safely either: the
    // clean-up only removes files it can lock, so unlocked ones stay.
    if (locked != 0) return fd;
    // The clean-up removes a stale file only while holding its lock. Between
    // our open and our lock it may have taken this one; then the name is
    // gone (or reused) and we start again.
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd.get(), &opened) == 0 && ::stat(path.c_str(), &named) == 0 &&
        opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
      return fd;
    }
  }
}

void SyncFolder(const std::string& folder, int (*fsync)(int)) {
  UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir) fsync(dir.get());
}

AtomicFile::AtomicFile(std::string destination, SystemCalls calls)
    : destination_(std::move(destination)), calls_(calls) {
  // O_EXCL makes a name clash (another writer, a stale temporary) fail
  // instead of writing into someone else's file; a fresh name is tried then.
  for (int attempt = 0; attempt < 16; ++attempt) {
    tempPath_ = Platform::TemporaryNameFor(destination_);
    fd_ = OpenLockedForWriting(tempPath_, O_CREAT | O_EXCL);
    if (fd_) return;
    if (errno != EEXIST) break;
  }
  const int error = errno;
  tempPath_.clear();
  Fail("Could not create a temporary file for", error);
}

AtomicFile::~AtomicFile() {
  if (committed_ || tempPath_.empty()) return;
  fd_.Reset();
  ::unlink(tempPath_.c_str());
}

void AtomicFile::Write(const void* data, std::size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd_.get(), p, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      Fail("Could not write", errno);
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
}

void AtomicFile::Commit() {
  // The data is on disk before the name points at it, or a power cut could
  // leave the new name on an empty file.
  if (calls_.fsync(fd_.get()) != 0) Fail("Could not flush", errno);
  // The lock belongs to the open file, not to this descriptor: a duplicate
  // holds it past the close (whose result tells of a last write lost) until
  // the name is in place, so no clean-up takes the temporary in between.
  const UniqueFd lock(::fcntl(fd_.get(), F_DUPFD_CLOEXEC, 0));
  if (fd_.Close() != 0) Fail("Could not write", errno);
  if (calls_.rename(tempPath_.c_str(), destination_.c_str()) != 0) Fail("Could not replace", errno);
  committed_ = true;
  SyncFolder(ParentFolder(destination_), calls_.fsync);
}

void AtomicFile::Verify(const std::string& expectedSha256) const {
  const std::string actual = Platform::Sha256OfDescriptor(fd_.get(), tempPath_);
  if (!Platform::SameSha256(actual, expectedSha256)) {
    throw Platform::IntegrityError("The copy for " + destination_ + " has the SHA-256 " + actual +
                                   ", not the expected " + expectedSha256);
  }
}

void AtomicFile::Fail(const std::string& what, int error) const {
  // system_error appends the error's text: "Could not replace PATH: ...".
  throw std::system_error(error, std::generic_category(), what + " " + destination_);
}

}  // namespace Platform::Desktop
