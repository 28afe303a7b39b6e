#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "platform/sdl/sdl_handles.h"

namespace Platform::Sdl {

// DejaVu Sans, regular and bold, opened once per whole pixel size.
class FontCache {
 public:
  static constexpr const char* kDefaultFontDir = "/usr/share/fonts/truetype/dejavu";
  static constexpr const char* kRegularFile = "DejaVuSans.ttf";
  static constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";
  // Sizes kept open at once; a resizing window asks for many.
  static constexpr std::size_t kMaxOpenFonts = 48;

  // Opens both faces once to prove they are there; throws std::runtime_error
  // naming the missing file and the package that provides it.
  explicit FontCache(std::string fontDir = kDefaultFontDir);

  // The face at the pixel size (at least 1). Never null once constructed,
  // except when the file vanished since; then null.
  TTF_Font* Get(int pixelSize, bool bold);
  std::size_t OpenCount() const { return fonts_.size(); }

  // Whole pixel size a fractional request is drawn at.
  static int PixelSize(float sizePx);

 private:
  struct Open {
    FontPtr font;
    std::uint64_t lastUse = 0;
  };
  std::string PathOf(bool bold) const;

  std::string dir_;
  std::map<std::pair<int, bool>, Open> fonts_;
  std::uint64_t uses_ = 0;
  bool reportedFailure_ = false;
};

}  // namespace Platform::Sdl
