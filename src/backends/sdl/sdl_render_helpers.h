#pragma once

// Pixel helpers the render device's drawing, pictures and text share.

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "backends/sdl/sdl_handles.h"
#include "platform/render.h"

namespace Platform::Sdl {

inline Uint8 Channel(float v) {
  if (!(v > 0)) return 0;  // also NaN
  if (v >= 1) return 255;
  return static_cast<Uint8>(std::lround(v * 255.0f));
}

// Pixel edge nearest to a coordinate; out-of-range values are pinned so the
// conversion is always defined.
inline int Px(float v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int>(std::lround(std::clamp(v, -1.0e7f, 1.0e7f)));
}

// Boxes snap to whole pixels so the pieces of a shape meet without seams or
// double-blended lines. Anything with a positive size keeps at least a pixel.
inline SDL_Rect Snap(const PixelBox& box) {
  int x0 = Px(box.x), y0 = Px(box.y);
  int x1 = Px(box.x + box.width), y1 = Px(box.y + box.height);
  if (box.width > 0 && x1 <= x0) x1 = x0 + 1;
  if (box.height > 0 && y1 <= y0) y1 = y0 + 1;
  return SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

inline bool Empty(const SDL_Rect& r) {
  return r.w <= 0 || r.h <= 0;
}

inline Uint32 RgbOf(Color c) {
  return (Uint32{Channel(c.r)} << 16) | (Uint32{Channel(c.g)} << 8) | Uint32{Channel(c.b)};
}

inline void ModulateTexture(SDL_Texture* texture, Color color) {
  SDL_SetTextureColorMod(texture, Channel(color.r), Channel(color.g), Channel(color.b));
  SDL_SetTextureAlphaMod(texture, Channel(color.a));
}

inline SurfacePtr NewSurface(int width, int height) {
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
}

inline void PutPixel(SDL_Surface* surface, int x, int y, Uint32 argb) {
  auto* row = static_cast<Uint8*>(surface->pixels) + y * surface->pitch;
  reinterpret_cast<Uint32*>(row)[x] = argb;
}

}  // namespace Platform::Sdl
