#include "backends/sdl/sdl_window.h"

#include <algorithm>

#include "backends/sdl/x11_desktop.h"

namespace Platform::Sdl {

std::vector<DisplayArea> ConnectedDisplays() {
  const float density = X11::DisplayDensity().value_or(1.0f);
  std::vector<DisplayArea> displays;
  const int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(i, &usable) != 0 && SDL_GetDisplayBounds(i, &usable) != 0) {
      continue;
    }
    if (usable.w <= 0 || usable.h <= 0) continue;
    displays.push_back(DisplayArea{ScreenRect{usable.x, usable.y, usable.w, usable.h}, density});
  }
  return displays;
}

void KeepTitleBarOnScreen(SDL_Window* window) {
  if (!window) return;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0) return;
  const int index = SDL_GetWindowDisplayIndex(window);
  SDL_Rect usable{};
  if (index < 0 || SDL_GetDisplayUsableBounds(index, &usable) != 0) return;
  int x = 0, y = 0;
  SDL_GetWindowPosition(window, &x, &y);
  const int keptX = std::max(x, usable.x + left);
  const int keptY = std::max(y, usable.y + top);
  if (keptX != x || keptY != y) SDL_SetWindowPosition(window, keptX, keptY);
}

void WindowGeometryTracker::Update() {
  if (!window_) return;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if (flags &
      (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) {
    return;
  }
  ScreenRect rect;
  SDL_GetWindowPosition(window_, &rect.x, &rect.y);
  SDL_GetWindowSize(window_, &rect.width, &rect.height);
  if (rect.width > 0 && rect.height > 0) normal_ = rect;
}

std::optional<WindowGeometry> WindowGeometryTracker::Geometry() const {
  if (!window_ || !normal_) return std::nullopt;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  return WindowGeometry{*normal_, (flags & SDL_WINDOW_MAXIMIZED) != 0};
}

}  // namespace Platform::Sdl
