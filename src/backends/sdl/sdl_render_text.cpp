// The render device's text: measured and rasterised with the font cache,
// kept as textures in the text cache.
#include <string>
#include <string_view>

#include "backends/sdl/sdl_render_device.h"
#include "backends/sdl/sdl_render_helpers.h"
#include "engine/log.h"

namespace Platform::Sdl {
namespace {

// Text lines that failed to rasterise, remembered so each is reported once.
constexpr std::size_t kMaxFailedTexts = 256;

}  // namespace

TextMetrics SdlRenderDevice::MeasureText(std::string_view utf8, const FontStyle& style) {
  TTF_Font* font = fonts_.Get(FontCache::PixelSize(style.sizePx), style.bold);
  if (!font) return TextMetrics{};
  TextMetrics metrics;
  metrics.lineHeight = static_cast<float>(TTF_FontHeight(font));
  if (utf8.empty()) return metrics;
  std::string text(utf8);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0) metrics.width = static_cast<float>(w);
  return metrics;
}

TextureCache::Entry* SdlRenderDevice::TextTexture(std::string_view utf8, const FontStyle& style,
                                                  Color color) {
  const int pixelSize = FontCache::PixelSize(style.sizePx);
  std::string key = std::to_string(pixelSize);
  key += style.bold ? "b|" : "r|";
  key += utf8;
  // Tinted copies are keyed by colour and made from the white raster, so a
  // colour change never rasterises again.
  std::string tintKey;
  if (pretint_) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "#%06X", static_cast<unsigned>(RgbOf(color)));
    tintKey = hex + key;
    if (TextureCache::Entry* tinted = texts_.Find(tintKey, frame_)) {
      // The raster stays as long as a tint of it is drawn, ready for the next
      // colour.
      texts_.Find(key, frame_);
      return tinted;
    }
  }

  TextureCache::Entry* master = texts_.Find(key, frame_);
  if (!master) {
    if (failedTexts_.count(key)) return nullptr;
    TTF_Font* font = fonts_.Get(pixelSize, style.bold);
    if (!font) return nullptr;
    std::string text(utf8);
    // Rasterised once in white; the colour is applied when drawn.
    SurfacePtr surface(TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255}));
    TexturePtr texture;
    if (surface && !pretint_) texture = TextureFromSurface(surface.get(), SDL_ScaleModeNearest);
    if (!surface || (!pretint_ && !texture)) {
      if (failedTexts_.size() >= kMaxFailedTexts) failedTexts_.clear();
      failedTexts_.insert(key);
      Log::Warning("Cannot draw text -> " + text + " (" + SDL_GetError() + ")");
      return nullptr;
    }
    ++textRasters_;
    if (pretint_) {
      master = &texts_.InsertPixels(key, std::move(surface), frame_);
    } else {
      master = &texts_.Insert(key, std::move(texture), surface->w, surface->h, frame_);
    }
  }
  if (!pretint_) return master;

  // The white raster's coverage with the colour's channels.
  SDL_Surface* white = master->pixels.get();
  SurfacePtr tinted = NewSurface(white->w, white->h);
  if (!tinted) return nullptr;
  const Uint32 rgb = RgbOf(color);
  for (int y = 0; y < white->h; ++y) {
    const auto* from = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(white->pixels) +
                                                       y * white->pitch);
    auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(tinted->pixels) + y * tinted->pitch);
    for (int x = 0; x < white->w; ++x) to[x] = (from[x] & 0xFF000000u) | rgb;
  }
  TexturePtr texture = TextureFromSurface(tinted.get(), SDL_ScaleModeNearest);
  if (!texture) return nullptr;
  return &texts_.Insert(tintKey, std::move(texture), white->w, white->h, frame_);
}

void SdlRenderDevice::DrawText(std::string_view utf8, const FontStyle& style, float x, float y,
                               Color color) {
  if (utf8.empty() || !(color.a > 0)) return;
  // A line that cannot reach the clip is neither looked up nor rasterised:
  // its box runs right from x, one line high.
  const int lineHeight = fonts_.LineHeight(FontCache::PixelSize(style.sizePx), style.bold);
  if (lineHeight <= 0) return;
  const SDL_Rect reach{Px(x), Px(y), 1 << 24, lineHeight};
  if (!Visible(reach)) return;
  TextureCache::Entry* entry = TextTexture(utf8, style, color);
  if (!entry) return;
  SDL_Rect target{Px(x), Px(y), entry->width, entry->height};
  if (!Visible(target)) return;
  ModulateTexture(entry->texture.get(), pretint_ ? Color{1, 1, 1, color.a} : color);
  SDL_RenderCopy(renderer_.get(), entry->texture.get(), nullptr, &target);
}

}  // namespace Platform::Sdl
