#include "engine/png_header.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

namespace Platform {
namespace {

constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

}  // namespace

std::optional<PngHeader> PngHeader::Parse(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kSize) return std::nullopt;
  const std::uint8_t* p = bytes.data();
  for (std::size_t i = 0; i < kSignature.size(); ++i) {
    if (p[i] != kSignature[i]) return std::nullopt;
  }
  const std::uint8_t* chunk = p + 8;
  if (BigEndian32(chunk) != 13) return std::nullopt;
  const std::uint8_t* type = chunk + 4;
  if (type[0] != 'I' || type[1] != 'H' || type[2] != 'D' || type[3] != 'R') return std::nullopt;
  // The CRC covers the chunk type and its 13 data bytes.
  if (Crc32(type, 4 + 13) != BigEndian32(type + 4 + 13)) return std::nullopt;

  std::uint32_t width = BigEndian32(type + 4);
  std::uint32_t height = BigEndian32(type + 8);
  // The format limits both sides to 2^31 - 1.
  if (width == 0 || height == 0 || width > 0x7FFFFFFFu || height > 0x7FFFFFFFu) {
    return std::nullopt;
  }
  return PngHeader{static_cast<int>(width), static_cast<int>(height)};
}

std::string PngHeader::BoundProblem() const {
  return std::to_string(width) + " x " + std::to_string(height) + " pixels: more than the " +
         std::to_string(kMaxSide) + " per side and " + std::to_string(kMaxPixels) +
         " in all that are decoded";
}

std::optional<PngHeader> PngHeader::Read(const std::string& path) {
  // Not an ifstream: opening a FIFO that way waits for a writer forever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  std::array<std::uint8_t, kSize> buffer{};
  struct stat info {};
  std::size_t got = 0;
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
    while (got < buffer.size()) {
      const ssize_t n = ::read(fd, buffer.data() + got, buffer.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
  }
  ::close(fd);
  if (got != buffer.size()) return std::nullopt;
  return Parse(buffer);
}

}  // namespace Platform
