#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace Platform {

// The size a PNG declares in its header chunk, read without decoding the
// picture: layout asks for sizes of images that are not on screen yet.
struct PngHeader {
  int width = 0;
  int height = 0;

  // Bytes a header needs: the signature and the whole IHDR chunk.
  static constexpr std::size_t kSize = 8 + 4 + 4 + 13 + 4;

  // The largest picture the app decodes: a few kilobytes of PNG can declare
  // gigabytes of pixels. Both bounds hold; kMaxPixels decodes to 128 MiB.
  static constexpr int kMaxSide = 8192;
  static constexpr std::int64_t kMaxPixels = std::int64_t{8192} * 4096;

  bool WithinDecodeBound() const {
    return width <= kMaxSide && height <= kMaxSide &&
           std::int64_t{width} * std::int64_t{height} <= kMaxPixels;
  }
  // "30000 x 30000 pixels: more than the 8192 per side and 33554432 in all
  // that are decoded", for warnings and reports.
  std::string BoundProblem() const;

  // Checks the signature, the chunk type, the chunk's CRC and that both sides
  // are positive; nullopt otherwise.
  static std::optional<PngHeader> Parse(std::span<const std::uint8_t> bytes);
  // Reads only the first kSize bytes of the file.
  static std::optional<PngHeader> Read(const std::string& path);
};

}  // namespace Platform
