#include "backends/sdl/sdl_context.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace Platform::Sdl {
namespace {

constexpr const char* kWaysOn = "run it in a desktop session, or with --headless";

bool Set(const char* value) {
  return value && *value;
}

}  // namespace

std::string MissingDisplay(const char* videoDriver, const char* display, const char* wayland,
                           const char* chosenDriver) {
  if (Set(videoDriver)) return {};
  if (!chosenDriver) {
    if (Set(display) || Set(wayland)) return {};
    return std::string("no display: neither DISPLAY nor WAYLAND_DISPLAY is set; ") + kWaysOn;
  }
  if (std::strcmp(chosenDriver, "offscreen") != 0 && std::strcmp(chosenDriver, "dummy") != 0) {
    return {};
  }
  std::string named;
  if (Set(display)) named = std::string("DISPLAY=") + display;
  if (Set(wayland))
    named += (named.empty() ? "" : ", ") + std::string("WAYLAND_DISPLAY=") + wayland;
  if (named.empty()) named = "no display named";
  return "no display: cannot open the display (" + named + "); " + kWaysOn;
}

void NameWindowClass() {
  // SDL 2 reads these from the environment; a name the user set stays.
  setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
  setenv("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass, 0);
}

SdlContext::SdlContext(Mode mode) : mode_(mode) {
  // Scaled pictures are filtered; set before any texture is made.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

  if (mode == Mode::Windowed) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if (std::string missing = MissingDisplay(driver, display, wayland, nullptr); !missing.empty()) {
      throw NoDisplayError(missing);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      throw std::runtime_error(std::string("Cannot initialise SDL video: ") + SDL_GetError());
    }
    video_ = true;
    if (std::string missing = MissingDisplay(driver, display, wayland, SDL_GetCurrentVideoDriver());
        !missing.empty()) {
      SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
      video_ = false;
      throw NoDisplayError(missing);
    }
  }

  if (TTF_Init() != 0) {
    std::string error = TTF_GetError();
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("Cannot initialise SDL_ttf: " + error);
  }
  ttf_ = true;
}

SdlContext::~SdlContext() {
  if (ttf_) TTF_Quit();
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace Platform::Sdl
