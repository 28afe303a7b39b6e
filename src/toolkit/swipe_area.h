#pragma once

#include "engine/game_object.h"
#include "toolkit/pointer_input.h"

namespace Platform {

// Turns a horizontal drag across its object into one step: a drag that
// ends farther than threshold canvas units to the left raises onSwipe(+1)
// (show the next), to the right onSwipe(-1). A drag that starts out more
// vertical than horizontal is handed on to the next drag handler above it
// (the page's scroll view), so the page still scrolls from here.
class SwipeArea : public Component, public PointerHandler {
 public:
  float threshold = 80;
  UiEvent<int> onSwipe;
  bool HandlesDrag() const override { return true; }
  void OnBeginDrag(const PointerData&) override;
  void OnDrag(const PointerData&) override;
  void OnEndDrag(const PointerData&) override;

 private:
  Component* handedTo_ = nullptr;
  bool swiping_ = false;
};

}  // namespace Platform
