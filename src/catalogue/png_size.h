#pragma once

#include <optional>
#include <string>

namespace Template_28::Core {

struct PixelSize {
  int width = 0;
  int height = 0;
};

// Width and height from a PNG file's IHDR chunk, without decoding the image;
// nullopt when the file cannot be read or is not a PNG.
std::optional<PixelSize> ReadPngSize(const std::string& path);

}  // namespace Template_28::Core
