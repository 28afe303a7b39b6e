#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Platform::Sdl {

// A rectangle of the desktop in window units, origin at the top left.
struct ScreenRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool operator==(const ScreenRect&) const = default;
  bool Contains(const ScreenRect& r) const {
    return r.x >= x && r.y >= y && r.x + r.width <= x + width && r.y + r.height <= y + height;
  }
};

// A connected display: the part windows may take (without panels and docks)
// and its density (1 at 96 dpi, 2 at 192).
struct DisplayArea {
  ScreenRect usable;
  float density = 1;
};

// Where the window was when the app last closed: its own area (without the
// window manager's frame) while not maximised, and whether it was maximised.
struct WindowGeometry {
  ScreenRect rect;
  bool maximized = false;
};

// What the window is opened with.
struct WindowPlacement {
  ScreenRect rect;
  int minWidth = 0, minHeight = 0;
  bool maximized = false;
  // Set when a stored geometry was not used, saying why (one line for the log).
  std::string warning;
};

struct PlacementRequest {
  // Asked for on the command line: honoured as given, even beyond the display.
  std::optional<int> width, height;
  std::optional<WindowGeometry> stored;
};

// The phone-shaped window at density 1; the display's density scales it,
// and a display too small for it shrinks it (keeping its shape) down to the
// minimum, with room for a title bar and borders.
inline constexpr int kBaseWindowWidth = 540;
inline constexpr int kBaseWindowHeight = 960;
inline constexpr int kMinWindowWidth = 360;
inline constexpr int kMinWindowHeight = 640;
// What a window manager's frame is allowed at density 1: a title bar above,
// borders on the other sides.
inline constexpr int kFrameTop = 40;
inline constexpr int kFrameSide = 8;

// Places the window on displays (the first is the one a new window opens
// on): a size from the command line wins, placed so its title bar is on the
// display; then the stored geometry when it lies within a display's usable
// area; else the base size fitted to the first display, centred.
WindowPlacement PlaceWindow(const std::vector<DisplayArea>& displays,
                            const PlacementRequest& request);

// The geometry file's text: {"x", "y", "width", "height", "maximized"}; and
// back, nullopt for damaged text (not that object, a number missing or not a
// whole number, a size not positive or beyond any screen).
std::string FormatGeometry(const WindowGeometry& geometry);
std::optional<WindowGeometry> ParseGeometry(const std::string& text);

}  // namespace Platform::Sdl
