#include "platform/desktop/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <stdexcept>

namespace Platform::Desktop {
namespace {

std::string RandomSuffix() {
  thread_local std::mt19937_64 engine{std::random_device{}()};
  static constexpr char kDigits[] = "0123456789abcdef";
  std::uint64_t bits = engine();
  std::string out(12, '0');
  for (char& c : out) {
    c = kDigits[bits & 0xf];
    bits >>= 4;
  }
  return out;
}

}  // namespace

std::string ParentFolder(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

void SyncFolder(const std::string& folder) {
  UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir) ::fsync(dir.get());
}

AtomicFile::AtomicFile(std::string destination) : destination_(std::move(destination)) {
  // O_EXCL makes a name clash (another writer, a stale temporary) fail
  // instead of writing into someone else's file; a fresh name is tried then.
  for (int attempt = 0; attempt < 16; ++attempt) {
    tempPath_ = destination_ + ".tmp-" + RandomSuffix();
    fd_ = UniqueFd(::open(tempPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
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
  if (::fsync(fd_.get()) != 0) Fail("Could not flush", errno);
  if (fd_.Close() != 0) Fail("Could not write", errno);
  if (::rename(tempPath_.c_str(), destination_.c_str()) != 0) Fail("Could not replace", errno);
  committed_ = true;
  SyncFolder(ParentFolder(destination_));
}

void AtomicFile::Fail(const std::string& what, int error) const {
  throw std::runtime_error(what + " " + destination_ + ": " + std::strerror(error));
}

}  // namespace Platform::Desktop
