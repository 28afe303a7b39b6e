#pragma once

#include <cstddef>
#include <string>

namespace Platform {

// A regular file opened for reading in pieces. Open throws std::runtime_error
// whose text starts with the path when the file is missing, is not a regular
// file (a FIFO or a device would block or never end, a folder reads as
// nothing) or is larger than maxBytes; Read throws the same way when reading
// fails or the file grows past maxBytes while it is read. Never blocks on the
// open.
class RegularFile {
 public:
  static RegularFile Open(const std::string& path, std::size_t maxBytes);
  ~RegularFile();
  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&&) = delete;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  // Up to `size` bytes into `into`; 0 at the end of the file.
  std::size_t Read(char* into, std::size_t size);
  // The size the file had when it was opened.
  std::size_t openedSize() const { return openedSize_; }
  const std::string& path() const { return path_; }

 private:
  RegularFile(std::string path, int fd, std::size_t maxBytes, std::size_t openedSize);

  std::string path_;
  int fd_;
  std::size_t maxBytes_;
  std::size_t openedSize_;
  std::size_t read_ = 0;
};

// The whole of a small regular file, with RegularFile's refusals.
std::string ReadRegularFile(const std::string& path, std::size_t maxBytes);

}  // namespace Platform
