#include "backends/desktop/storage/desktop_file_system.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "backends/desktop/storage/atomic_file.h"
#include "backends/desktop/storage/unique_fd.h"
#include "engine/sha256.h"

namespace Platform::Desktop {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBufferSize = 1 << 20;
constexpr std::size_t kWritebackStep = 32 << 20;

// Starts writing a finished stretch to disk without waiting, so the final
// fsync only has the tail left and disk and copy overlap.
void StartWriteback(int fd, off_t offset, std::size_t length) {
  ::sync_file_range(fd, offset, static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE);
}

[[noreturn]] void Throw(const std::string& what, const std::string& path, const std::string& why) {
  throw std::runtime_error(what + " " + path + ": " + why);
}

// Copies with copy_file_range; false when the kernel or the file system
// cannot do it at all, so the caller falls back to read/write.
bool CopyInKernel(int in, AtomicFile& out, const std::string& source) {
  off_t copied = 0;
  for (;;) {
    const ssize_t n = ::copy_file_range(in, nullptr, out.fd(), nullptr, kWritebackStep, 0);
    if (n == 0) return true;
    if (n > 0) {
      StartWriteback(out.fd(), copied, static_cast<std::size_t>(n));
      copied += n;
      continue;
    }
    if (errno == EINTR) continue;
    const bool unsupported =
        errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP;
    if (unsupported && copied == 0) return false;
    Throw("Could not copy " + source + " to", out.destination(), std::strerror(errno));
  }
}

void CopyThroughBuffer(int in, AtomicFile& out, const std::string& source) {
  auto buffer = std::make_unique<char[]>(kBufferSize);
  off_t copied = 0;
  off_t writtenBack = 0;
  for (;;) {
    const ssize_t n = ::read(in, buffer.get(), kBufferSize);
    if (n == 0) return;
    if (n < 0) {
      if (errno == EINTR) continue;
      Throw("Could not read", source, std::strerror(errno));
    }
    out.Write(buffer.get(), static_cast<std::size_t>(n));
    copied += n;
    if (static_cast<std::size_t>(copied - writtenBack) >= kWritebackStep) {
      StartWriteback(out.fd(), writtenBack, static_cast<std::size_t>(copied - writtenBack));
      writtenBack = copied;
    }
  }
}

}  // namespace

bool DesktopFileSystem::Exists(const std::string& path) const {
  std::error_code ec;
  return fs::exists(path, ec);
}

void DesktopFileSystem::Delete(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
  if (ec) Throw("Could not delete", path, ec.message());
}

void DesktopFileSystem::CreateDirectories(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec) Throw("Could not create folder", path, ec.message());
}

void DesktopFileSystem::CopyFileAtomically(const std::string& source,
                                           const std::string& destination) {
  Copy(source, destination, nullptr);
}

void DesktopFileSystem::CopyFileVerified(const std::string& source, const std::string& destination,
                                         const std::string& expectedSha256) {
  Copy(source, destination, &expectedSha256);
}

void DesktopFileSystem::Copy(const std::string& source, const std::string& destination,
                             const std::string* expectedSha256) {
  UniqueFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in) Throw("Could not open", source, std::strerror(errno));
  struct stat info {};
  if (::fstat(in.get(), &info) != 0) Throw("Could not read", source, std::strerror(errno));
  if (!S_ISREG(info.st_mode)) Throw("Could not copy", source, "not a regular file");
  ::posix_fadvise(in.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

  // The temporary removes itself if anything below throws.
  AtomicFile out(destination, calls_);
  if (!CopyInKernel(in.get(), out, source)) {
    if (::lseek(in.get(), 0, SEEK_SET) != 0) Throw("Could not read", source, std::strerror(errno));
    CopyThroughBuffer(in.get(), out, source);
  }
  if (expectedSha256) out.Verify(*expectedSha256);
  out.Commit();
}

void DesktopFileSystem::LinkOrCopyAtomically(const std::string& source,
                                             const std::string& destination) {
  // The source's data is on disk already (it was written atomically); the
  // new name needs the folder synced once it is in place.
  for (int attempt = 0; attempt < 16; ++attempt) {
    // Named as every temporary of ours is, so one a crash leaves is cleaned
    // up at the next start.
    const std::string temporary = TemporaryNameFor(destination);
    if (::link(source.c_str(), temporary.c_str()) != 0) {
      if (errno == EEXIST) continue;
      break;  // not linkable here (or not at all): the copy says why if it fails too
    }
    // Locked while in use, so another copy's start-up clean-up leaves it be.
    // That clean-up may have taken it between the link and the lock: then
    // the name is gone (or another file's) and a fresh one is tried.
    UniqueFd held(::open(temporary.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    struct stat linked {};
    if (!held || ::fstat(held.get(), &linked) != 0) continue;
    // Without locks on this file system nothing can take it either: the
    // clean-up removes only what it could lock.
    if (::flock(held.get(), LOCK_EX) == 0) {
      struct stat named {};
      if (::lstat(temporary.c_str(), &named) != 0 || named.st_dev != linked.st_dev ||
          named.st_ino != linked.st_ino) {
        continue;
      }
    }
    if (calls_.rename(temporary.c_str(), destination.c_str()) != 0) {
      const int error = errno;
      ::unlink(temporary.c_str());
      Throw("Could not replace", destination, std::strerror(error));
    }
    // A rename between two names of one file does nothing and leaves both:
    // the destination already was this file, and the temporary must go.
    struct stat left {};
    if (::lstat(temporary.c_str(), &left) == 0 && left.st_dev == linked.st_dev &&
        left.st_ino == linked.st_ino) {
      ::unlink(temporary.c_str());
    }
    SyncFolder(ParentFolder(destination), calls_.fsync);
    return;
  }
  CopyFileVerified(source, destination, Sha256(source));
}

void DesktopFileSystem::Rename(const std::string& from, const std::string& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) {
    Throw("Could not rename " + from + " to", to, std::strerror(errno));
  }
  SyncFolder(ParentFolder(to));
}

std::uint64_t DesktopFileSystem::FileSize(const std::string& path) const {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec) Throw("Could not read the size of", path, ec.message());
  return size;
}

std::string DesktopFileSystem::Sha256(const std::string& path) const {
  return Platform::Sha256OfFile(path);
}

std::string DesktopFileSystem::ReadStart(const std::string& path, std::size_t count) const {
  UniqueFd in(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!in) Throw("Could not open", path, std::strerror(errno));
  struct stat info {};
  if (::fstat(in.get(), &info) != 0) Throw("Could not read", path, std::strerror(errno));
  if (!S_ISREG(info.st_mode)) Throw("Could not read", path, "not a regular file");
  std::string bytes(count, '\0');
  std::size_t got = 0;
  while (got < count) {
    const ssize_t n = ::read(in.get(), bytes.data() + got, count - got);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      Throw("Could not read", path, std::strerror(errno));
    }
    got += static_cast<std::size_t>(n);
  }
  bytes.resize(got);
  return bytes;
}

}  // namespace Platform::Desktop
