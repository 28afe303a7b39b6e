#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "backends/sdl/sdl_handles.h"

namespace Platform::Sdl {

// A picture decoded, or why not. Only PNGs are decoded, and only those whose
// header declares a size within PngHeader's decode bound: a small file can
// declare gigabytes of pixels.
struct DecodedPicture {
  SurfacePtr surface;  // ARGB8888, at the level asked for
  int width = 0;       // the file's own size, whatever the level
  int height = 0;
  bool opaque = false;    // the file has neither an alpha channel nor a transparent colour
  std::string failure;    // empty when decoded
  bool tooLarge = false;  // refused for its declared size
};

// The deepest level a picture is decoded at (each level halves both sides).
inline constexpr int kMaxPictureLevel = 6;

// Reads the file itself, which must be a regular file (a FIFO never blocks
// the frame). At level n the picture is halved n times (clamped to
// kMaxPictureLevel), each halving averaging 2 x 2 pixels in premultiplied
// alpha so edges against transparency keep their colour; a side never gets
// below one pixel. Rows are halved as they are read, so a picture drawn
// small never has its full size in memory.
DecodedPicture DecodePngFile(const std::string& path, int level = 0);
// Decodes a PNG held in memory, the same way.
DecodedPicture DecodePngBytes(std::span<const std::uint8_t> bytes, int level = 0);

// Writes ARGB8888 pixels as an RGBA PNG; false with why when it cannot.
bool WritePngFile(SDL_Surface* argb, const std::string& path, std::string& why);

}  // namespace Platform::Sdl
