#include "backends/sdl/sdl_cursor.h"

namespace Platform::Sdl {

SdlCursor::SdlCursor()
    : arrow_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW)),
      hand_(SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND)) {}

void SdlCursor::Show(CursorShape shape) {
  if (shape == shown_) return;
  SDL_Cursor* cursor = shape == CursorShape::Hand ? hand_.get() : arrow_.get();
  // Without a system cursor (no mouse, a minimal video driver) the old one stays.
  if (!cursor) return;
  SDL_SetCursor(cursor);
  shown_ = shape;
}

}  // namespace Platform::Sdl
