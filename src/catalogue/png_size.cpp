#include "catalogue/png_size.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace Template_28::Core {
namespace {

std::uint32_t BigEndian32(const unsigned char* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
         std::uint32_t{p[3]};
}

}  // namespace

std::optional<PixelSize> ReadPngSize(const std::string& path) {
  // Signature (8), IHDR length (4), "IHDR" (4), width (4), height (4).
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::array<unsigned char, 24> head{};
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  in.read(reinterpret_cast<char*>(head.data()), head.size());
  if (in.gcount() != static_cast<std::streamsize>(head.size())) return std::nullopt;
  if (std::memcmp(head.data(), kSignature, sizeof kSignature) != 0) return std::nullopt;
  if (BigEndian32(head.data() + 8) != 13 || std::memcmp(head.data() + 12, "IHDR", 4) != 0) {
    return std::nullopt;
  }
  const std::uint32_t width = BigEndian32(head.data() + 16);
  const std::uint32_t height = BigEndian32(head.data() + 20);
  // The format caps both at 2^31 - 1; zero is not a picture.
  if (width == 0 || height == 0 || width > 0x7fffffffu || height > 0x7fffffffu) {
    return std::nullopt;
  }
  return PixelSize{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace Template_28::Core
