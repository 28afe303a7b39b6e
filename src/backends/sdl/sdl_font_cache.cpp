#include "backends/sdl/sdl_font_cache.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "engine/log.h"

namespace Platform::Sdl {
namespace {

constexpr int kProbeSize = 16;

}  // namespace

FontCache::FontCache(std::string fontDir) : dir_(std::move(fontDir)) {
  for (bool bold : {false, true}) {
    std::string path = PathOf(bold);
    FontPtr probe(TTF_OpenFont(path.c_str(), kProbeSize));
    if (!probe) {
      throw std::runtime_error("Font not found or unreadable: " + path +
                               ". Install the Debian package fonts-dejavu-core "
                               "(apt-get install fonts-dejavu-core) or choose a font directory "
                               "holding " +
                               kRegularFile + " and " + kBoldFile + ".");
    }
    // The proof is the first face of its weight.
    TTF_SetFontHinting(probe.get(), TTF_HINTING_LIGHT);
    lineHeights_[{kProbeSize, bold}] = TTF_FontHeight(probe.get());
    fonts_[{kProbeSize, bold}] = Open{std::move(probe), ++uses_};
  }
}

std::string FontCache::PathOf(bool bold) const {
  return (std::filesystem::path(dir_) / (bold ? kBoldFile : kRegularFile)).string();
}

int FontCache::PixelSize(float sizePx) {
  if (!std::isfinite(sizePx)) return 1;
  return std::clamp(static_cast<int>(std::lround(sizePx)), 1, 4096);
}

TTF_Font* FontCache::Get(int pixelSize, bool bold) {
  pixelSize = std::clamp(pixelSize, 1, 4096);
  auto key = std::make_pair(pixelSize, bold);
  if (auto it = fonts_.find(key); it != fonts_.end()) {
    it->second.lastUse = ++uses_;
    return it->second.font.get();
  }

  // A full set of faces of this weight: the least recently used one takes
  // the new size.
  auto oldest = fonts_.end();
  std::size_t ofWeight = 0;
  for (auto it = fonts_.begin(); it != fonts_.end(); ++it) {
    if (it->first.second != bold) continue;
    ++ofWeight;
    if (oldest == fonts_.end() || it->second.lastUse < oldest->second.lastUse) oldest = it;
  }
  FontPtr font;
  if (ofWeight >= kFacesPerWeight) {
    font = std::move(oldest->second.font);
    fonts_.erase(oldest);
    if (TTF_SetFontSize(font.get(), pixelSize) != 0) font.reset();
  }

  // SDL_ttf's point sizes are pixels at its default 72 dpi.
  std::string path = PathOf(bold);
  if (!font) {
    font.reset(TTF_OpenFont(path.c_str(), pixelSize));
    if (font) TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
  }
  if (!font) {
    if (!reportedFailure_) Log::Error("Cannot open font -> " + path + " (" + TTF_GetError() + ")");
    reportedFailure_ = true;
    return nullptr;
  }
  TTF_Font* raw = font.get();
  if (lineHeights_.size() >= kMaxKnownHeights) lineHeights_.clear();
  lineHeights_[key] = TTF_FontHeight(raw);
  fonts_[key] = Open{std::move(font), ++uses_};
  return raw;
}

int FontCache::LineHeight(int pixelSize, bool bold) {
  pixelSize = std::clamp(pixelSize, 1, 4096);
  if (auto it = lineHeights_.find({pixelSize, bold}); it != lineHeights_.end()) return it->second;
  TTF_Font* font = Get(pixelSize, bold);
  return font ? TTF_FontHeight(font) : 0;
}

}  // namespace Platform::Sdl
