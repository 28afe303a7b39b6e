#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "backends/sdl/sdl_handles.h"

namespace Platform::Sdl {

// DejaVu Sans, regular and bold, at whole pixel sizes. A face costs about
// 200 KB (its tables, and the shaper's copy of them), and a UI uses a dozen
// or more sizes of a weight, so a few faces per weight are kept and the one
// used least recently is set to a size asked for anew; the sizes in use stay
// ready, glyphs and all.
class FontCache {
 public:
  static constexpr const char* kDefaultFontDir = "/usr/share/fonts/truetype/dejavu";
  static constexpr const char* kRegularFile = "DejaVuSans.ttf";
  static constexpr const char* kBoldFile = "DejaVuSans-Bold.ttf";
  // Faces kept open per weight.
  static constexpr std::size_t kFacesPerWeight = 4;
  // Line heights remembered at once (a resizing window asks for many sizes).
  static constexpr std::size_t kMaxKnownHeights = 512;

  // Opens both faces once to prove they are there; throws std::runtime_error
  // naming the missing file and the package that provides it.
  explicit FontCache(std::string fontDir = kDefaultFontDir);

  // The face at the pixel size (at least 1), until the next Get of another
  // size. Never null once constructed, except when the file vanished since;
  // then null.
  TTF_Font* Get(int pixelSize, bool bold);
  // The face's line height at the size, without setting a face to it when it
  // was known before; 0 when no face opens.
  int LineHeight(int pixelSize, bool bold);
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
  std::map<std::pair<int, bool>, int> lineHeights_;
  std::uint64_t uses_ = 0;
  bool reportedFailure_ = false;
};

}  // namespace Platform::Sdl
