#pragma once

#include <SDL.h>

#include <optional>
#include <vector>

#include "backends/sdl/window_placement.h"

namespace Platform::Sdl {

// The connected displays (SDL's first is the one a new window opens on),
// each with its usable area and the density: the X display's, or 1 where
// SDL itself scales the window (Wayland and the like keep window units
// logical and hand over a larger drawable). Video must be initialised.
std::vector<DisplayArea> ConnectedDisplays();

// Moves the window down or right when the window manager's frame, now known,
// puts its title bar above or left of the display it is on.
void KeepTitleBarOnScreen(SDL_Window* window);

// Follows the window's own area while it is neither maximised nor full
// screen, so the geometry saved at the end is the one it is restored to.
class WindowGeometryTracker {
 public:
  explicit WindowGeometryTracker(SDL_Window* window) : window_(window) { Update(); }
  // After any window event.
  void Update();
  // Where the window is now: its normal area, and whether it is maximised.
  std::optional<WindowGeometry> Geometry() const;

 private:
  SDL_Window* window_;
  std::optional<ScreenRect> normal_;
};

}  // namespace Platform::Sdl
