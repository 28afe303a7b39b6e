#include <cmath>

#include "toolkit/ui.h"

namespace Platform {

namespace {

// The first drag handler above the object, as the pointer dispatch would
// find it if this area were not there.
Component* DragHandlerAbove(GameObject& object) {
  for (GameObject* o = object.parent(); o; o = o->parent()) {
    for (const auto& c : o->components()) {
      auto* handler = dynamic_cast<PointerHandler*>(c.get());
      if (handler && c->isActiveAndEnabled() && handler->HandlesDrag()) return c.get();
    }
  }
  return nullptr;
}

}  // namespace

void SwipeArea::OnBeginDrag(const PointerData& data) {
  handedTo_ = nullptr;
  swiping_ = false;
  const float dx = data.position.x - data.pressPosition.x;
  const float dy = data.position.y - data.pressPosition.y;
  if (std::abs(dy) > std::abs(dx)) {
    handedTo_ = DragHandlerAbove(gameObject());
    if (auto* h = dynamic_cast<PointerHandler*>(handedTo_)) h->OnBeginDrag(data);
    return;
  }
  swiping_ = true;
}

void SwipeArea::OnDrag(const PointerData& data) {
  if (auto* h = dynamic_cast<PointerHandler*>(handedTo_); h && handedTo_->isActiveAndEnabled()) {
    h->OnDrag(data);
  }
}

void SwipeArea::OnEndDrag(const PointerData& data) {
  if (handedTo_) {
    auto* h = dynamic_cast<PointerHandler*>(handedTo_);
    const bool live = handedTo_->isActiveAndEnabled();
    handedTo_ = nullptr;
    if (h && live) h->OnEndDrag(data);
    return;
  }
  if (!swiping_) return;
  swiping_ = false;
  const float dx = data.position.x - data.pressPosition.x;
  if (std::abs(dx) < threshold) return;
  // Content follows the finger: dragging to the left brings the next one.
  onSwipe.Invoke(dx < 0 ? 1 : -1);
}

}  // namespace Platform
