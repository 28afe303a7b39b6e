#include "backends/sdl/sdl_context.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <stdexcept>
#include <string>

namespace Platform::Sdl {

SdlContext::SdlContext(Mode mode) : mode_(mode) {
  // Scaled pictures are filtered; set before any texture is made.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");

  if (mode == Mode::Windowed) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
      throw std::runtime_error(std::string("Cannot initialise SDL video: ") + SDL_GetError());
    }
    video_ = true;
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
