#pragma once

#include <SDL.h>

#include <optional>
#include <string>
#include <string_view>

struct _XDisplay;  // Xlib's Display

// What an X11 desktop says and is told outside of SDL 2: the density the
// user set (Xft.dpi) or the screen's physical size gives, and the end of a
// launcher's startup notification.
namespace Platform::Sdl::X11 {

// The Xft.dpi value of an X resource string ("Xft.dpi:\t192\n..."); nullopt
// when it is missing or not a positive number.
std::optional<float> XftDpiOf(std::string_view resources);

// dpi / 96 to the nearest quarter, from 1 (a window never shrinks below its
// design size) to 4.
float DensityOfDpi(float dpi);

// The density of the X display SDL is on: Xft.dpi, else the screen's pixels
// per physical inch; nullopt when SDL is not on X11 or the display tells
// neither.
std::optional<float> DisplayDensity();

// Ends the launcher's busy cursor for the startup id: sets _NET_STARTUP_ID on
// the window and sends the "remove" message (without a window, on a
// connection of its own to $DISPLAY). False when not on X11 or the id is
// empty.
bool CompleteStartup(SDL_Window* window, const std::string& startupId);

// The "remove" message of the startup-notification protocol for an id, with
// the protocol's quoting.
std::string StartupRemoveMessage(std::string_view startupId);

// Whether a window is wholly covered by others, which SDL 2 does not tell:
// watched on a connection of its own, since X lets every client ask for a
// window's visibility changes. Behind a compositing window manager a window
// is never reported covered (it is drawn off the screen), and it then keeps
// drawing. Off X11 it never reports covered.
class CoverWatch {
 public:
  explicit CoverWatch(SDL_Window* window);
  ~CoverWatch();
  CoverWatch(const CoverWatch&) = delete;
  CoverWatch& operator=(const CoverWatch&) = delete;

  // Takes what the server said since the last call, without waiting.
  bool Covered();

 private:
  ::_XDisplay* display_ = nullptr;
  unsigned long window_ = 0;
  bool covered_ = false;
};

}  // namespace Platform::Sdl::X11
