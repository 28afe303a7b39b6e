#pragma once

// What the parts of the UI system share: its state and the two lookups that
// hit-testing, focus and painting all make. Private to the toolkit.

#include <cstdint>
#include <memory>
#include <vector>

#include "toolkit/tween.h"
#include "toolkit/ui.h"
#include "toolkit/ui_internal.h"

namespace Platform {

namespace UiDetail {

// The frame a child's graphics use, given its parent's.
inline WorldFrame FrameFor(const GameObject& child, const WorldFrame& parent) {
  if (const auto* canvas = child.GetComponent<Canvas>()) return CanvasFrame(canvas);
  if (auto* rt = child.GetComponent<RectTransform>()) return UiDetail::ChildFrame(*rt, parent);
  return parent;
}

using HandlerTest = bool (*)(const PointerHandler&);

inline bool ClickTest(const PointerHandler& h) {
  return h.HandlesClick();
}
inline bool DragTest(const PointerHandler& h) {
  return h.HandlesDrag();
}
inline bool ScrollTest(const PointerHandler& h) {
  return h.HandlesScroll();
}

// The first enabled ancestor-or-self component that handles the call.
inline Component* FindHandler(GameObject* from, HandlerTest test) {
  for (GameObject* o = from; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      auto* handler = dynamic_cast<PointerHandler*>(c.get());
      if (handler && c->isActiveAndEnabled() && test(*handler)) return c.get();
    }
  }
  return nullptr;
}

}  // namespace UiDetail

struct UiSystem::Impl {
  explicit Impl(Engine& engine) : tweens(&engine.time()) {}

  std::vector<Canvas*> canvases;  // registration order
  TweenRunner tweens;

  // What the output shows, so an equal frame is not drawn again.
  UiDetail::FrameRecorder recorder;
  bool skipUnchanged = false;
  bool outputHidden = false;
  bool shown = false;  // false: the output shows nothing known
  std::uint64_t shownFingerprint = 0;
  long drawnFrames = 0;

  // The pointer's gesture, from press to release. Handlers are components
  // that implement PointerHandler; they are looked up again in the scene
  // before each call, since a handler may go away during a gesture.
  struct Gesture {
    bool down = false;
    bool dragging = false;
    Vector2 pressPosition{};
    Vector2 lastPosition{};
    Component* press = nullptr;
    Component* drag = nullptr;
    // Each handler's lifetime: a handler may go away during a gesture.
    std::weak_ptr<void> pressAlive, dragAlive;
  } gesture;

  // Where the pointer rests, while it is over the window.
  bool pointerKnown = false;
  Vector2 pointer{};
};

}  // namespace Platform
