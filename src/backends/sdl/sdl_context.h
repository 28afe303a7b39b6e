#pragma once

#include <stdexcept>
#include <string>

namespace Platform::Sdl {

// A windowed start found nothing to show a window on: no display named, or
// only SDL's offscreen and dummy drivers, which it falls back to when the
// named display cannot be opened.
class NoDisplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The class of our windows (X11's WM_CLASS, Wayland's app id): the desktop
// entry's name, so a window started from a terminal belongs to the menu
// entry too.
inline constexpr const char* kWindowClass = "com.addonshelf.AddonShelf";
// Gives SDL the class for the windows it makes; call before any other
// thread starts (it sets environment variables).
void NameWindowClass();

// Why a windowed start cannot show a window, from the environment before SDL
// starts (videoDriver is SDL_VIDEODRIVER, display DISPLAY, wayland
// WAYLAND_DISPLAY; null when unset) and the driver SDL then chose (null
// before). Empty when a window can be shown; a driver the user named is never
// second-guessed.
std::string MissingDisplay(const char* videoDriver, const char* display, const char* wayland,
                           const char* chosenDriver);

// Brings up the SDL libraries a renderer needs and shuts them down in reverse
// order. Instances nest: SDL and SDL_ttf count their users, so a window, an
// offscreen device and a test may each hold one. Pictures need no library
// set-up: the PNG decoder is our own on libpng.
class SdlContext {
 public:
  enum class Mode {
    Offscreen,  // fonts only: no video, works without a display
    Windowed,   // also the video and event subsystems
  };

  // Throws std::runtime_error naming what failed; NoDisplayError when a
  // window is asked for and there is no display to show it on.
  explicit SdlContext(Mode mode);
  ~SdlContext();
  SdlContext(const SdlContext&) = delete;
  SdlContext& operator=(const SdlContext&) = delete;

  Mode mode() const { return mode_; }

 private:
  Mode mode_;
  bool video_ = false;
  bool ttf_ = false;
};

}  // namespace Platform::Sdl
