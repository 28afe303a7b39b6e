#pragma once

#include <SDL.h>

#include <memory>

#include "toolkit/ui.h"

namespace Platform::Sdl {

// The mouse cursor of the window: the system's arrow, or its hand over
// something that takes a click. Cursors are made once and kept.
class SdlCursor {
 public:
  SdlCursor();
  // Changes the cursor only when the shape differs from the one shown.
  void Show(CursorShape shape);
  CursorShape shown() const { return shown_; }

 private:
  struct Deleter {
    void operator()(SDL_Cursor* c) const { SDL_FreeCursor(c); }
  };
  std::unique_ptr<SDL_Cursor, Deleter> arrow_;
  std::unique_ptr<SDL_Cursor, Deleter> hand_;
  CursorShape shown_ = CursorShape::Arrow;
};

}  // namespace Platform::Sdl
