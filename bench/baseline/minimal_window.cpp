// The least a desktop app of this kind must do, as a yardstick for the app's
// own window figures: open a window with a renderer, open DejaVu Sans, draw
// one line of text, present, then sleep on events until the window closes,
// drawing again only when the window asks for it.
//
// Logs "First frame presented -> monotonic S" on stderr, in the app's words,
// so the same script can time both.

#include <SDL.h>
#include <SDL_ttf.h>

#include <chrono>
#include <cstdio>

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

void Draw(SDL_Renderer* renderer, SDL_Texture* text, int w, int h) {
  SDL_SetRenderDrawColor(renderer, 0x14, 0x18, 0x21, 0xFF);
  SDL_RenderClear(renderer);
  SDL_Rect dst{(540 - w) / 2, (960 - h) / 2, w, h};
  SDL_RenderCopy(renderer, text, nullptr, &dst);
  SDL_RenderPresent(renderer);
}

}  // namespace

int main(int, char**) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "baseline: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Baseline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        540, 960, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer =
      window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)
             : nullptr;
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  TTF_Font* font = TTF_OpenFont(kFont, 40);
  if (!renderer || !font) {
    std::fprintf(stderr, "baseline: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, "Addon Shelf", SDL_Color{244, 246, 250, 255});
  SDL_Texture* text = SDL_CreateTextureFromSurface(renderer, surface);
  const int w = surface->w, h = surface->h;
  SDL_FreeSurface(surface);

  Draw(renderer, text, w, h);
  const double now =
      std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  std::fprintf(stderr, "First frame presented -> monotonic %.6f\n", now);

  SDL_Event event;
  bool running = true;
  while (running && SDL_WaitEvent(&event)) {
    if (event.type == SDL_QUIT) running = false;
    if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
      Draw(renderer, text, w, h);
    }
  }
  SDL_DestroyTexture(text);
  TTF_CloseFont(font);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
