#include "engine/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace Platform {
namespace {

const char* KindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  return "not a plain file";
}

std::string SizeText(std::size_t bytes) {
  if (bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MiB";
  if (bytes % 1024 == 0) return std::to_string(bytes / 1024) + " KiB";
  return std::to_string(bytes) + " bytes";
}

[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
  throw std::runtime_error(path + ": " + why);
}

std::string TooLarge(std::size_t maxBytes) {
  return "larger than the " + SizeText(maxBytes) + " allowed";
}

}  // namespace

RegularFile::RegularFile(std::string path, int fd, std::size_t maxBytes, std::size_t openedSize)
    : path_(std::move(path)), fd_(fd), maxBytes_(maxBytes), openedSize_(openedSize) {}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : path_(std::move(other.path_)),
      fd_(other.fd_),
      maxBytes_(other.maxBytes_),
      openedSize_(other.openedSize_),
      read_(other.read_) {
  other.fd_ = -1;
}

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

RegularFile RegularFile::Open(const std::string& path, std::size_t maxBytes) {
  // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) Refuse(path, errno == ENOENT ? std::string("no such file") : std::strerror(errno));
  RegularFile file(path, fd, maxBytes, 0);
  struct stat info {};
  if (::fstat(fd, &info) != 0) Refuse(path, std::strerror(errno));
  if (!S_ISREG(info.st_mode))
    Refuse(path, std::string("not a regular file (") + KindOf(info.st_mode) + ")");
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) Refuse(path, TooLarge(maxBytes));
  file.openedSize_ = static_cast<std::size_t>(info.st_size);
  return file;
}

std::size_t RegularFile::Read(char* into, std::size_t size) {
  for (;;) {
    const ssize_t n = ::read(fd_, into, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      Refuse(path_, std::strerror(errno));
    }
    // The file may grow while it is read.
    read_ += static_cast<std::size_t>(n);
    if (read_ > maxBytes_) Refuse(path_, TooLarge(maxBytes_));
    return static_cast<std::size_t>(n);
  }
}

std::string ReadRegularFile(const std::string& path, std::size_t maxBytes) {
  RegularFile file = RegularFile::Open(path, maxBytes);
  std::string text;
  text.reserve(file.openedSize());
  char buffer[16384];
  while (const std::size_t n = file.Read(buffer, sizeof buffer)) text.append(buffer, n);
  return text;
}

}  // namespace Platform
