#include "platform/sdl/sdl_context.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <stdexcept>
#include <string>

namespace Platform::Sdl {
namespace {

// IMG_Quit is not reference counted, so the last context calls it.
int imageUsers = 0;

}  // namespace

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

  if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
    std::string error = IMG_GetError();
    TTF_Quit();
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    throw std::runtime_error("Cannot initialise SDL_image for PNG: " + error);
  }
  image_ = true;
  ++imageUsers;
}

SdlContext::~SdlContext() {
  if (image_ && --imageUsers == 0) IMG_Quit();
  if (ttf_) TTF_Quit();
  if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace Platform::Sdl
