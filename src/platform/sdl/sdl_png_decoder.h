#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/sdl/sdl_handles.h"

namespace Platform::Sdl {

// A picture decoded, or why not. Only PNGs are decoded, and only those whose
// header declares a size within PngHeader's decode bound: a small file can
// declare gigabytes of pixels.
struct DecodedPicture {
  SurfacePtr surface;
  std::string failure;    // empty when decoded
  bool tooLarge = false;  // refused for its declared size
};

// Reads the file itself, which must be a regular file (a FIFO never blocks
// the frame).
DecodedPicture DecodePngFile(const std::string& path);
// Decodes a PNG held in memory.
DecodedPicture DecodePngBytes(std::span<const std::uint8_t> bytes);

}  // namespace Platform::Sdl
