#pragma once

// How UI objects receive pointer input and the back key.

#include <cstddef>

#include "engine/action.h"
#include "toolkit/rect_transform.h"

namespace Platform {

// Events whose listeners come in two kinds: bound by the scene assembly
// (persistent) and added at run time. RemoveAllListeners drops only the
// latter.
template <typename... Args>
class UiEvent {
 public:
  void AddPersistentListener(Action<Args...> l) { persistent_.Add(l); }
  void AddListener(Action<Args...> l) { runtime_.Add(l); }
  void RemoveListener(const Action<Args...>& l) { runtime_.Remove(l); }
  void RemoveAllListeners() { runtime_.Clear(); }
  std::size_t RuntimeListenerCount() const { return runtime_.Count(); }
  void Invoke(Args... args) {
    persistent_.Invoke(args...);
    runtime_.Invoke(args...);
  }

 private:
  Event<Args...> persistent_;
  Event<Args...> runtime_;
};

struct PointerData {
  Vector2 position;       // canvas units
  Vector2 pressPosition;  // where the press began
  Vector2 delta;          // since the last drag event
};

// Components that take pointer input implement the calls they need. Input
// goes to the topmost raycast target under the pointer, then bubbles up to
// the first enabled ancestor-or-self component that handles the call. A move
// beyond the drag threshold hands the gesture to the drag handler and cancels
// the press; a click needs the release over the pressed handler.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual bool HandlesClick() const { return false; }
  virtual bool HandlesDrag() const { return false; }
  virtual bool HandlesScroll() const { return false; }
  virtual void OnPointerDown(const PointerData&) {}
  virtual void OnPointerUp(const PointerData&) {}
  virtual void OnPointerClick(const PointerData&) {}
  virtual void OnBeginDrag(const PointerData&) {}
  virtual void OnDrag(const PointerData&) {}
  virtual void OnEndDrag(const PointerData&) {}
  virtual void OnScroll(const PointerData&, float wheelY) {}
  // A press on a view still moving on its own stops it. True when it was
  // moving: the press then catches the view and clicks nothing beneath.
  virtual bool CatchMotion() { return false; }
  // Whether the pointer resting at this canvas point is over something it
  // would act on; the window then shows the hand cursor.
  virtual bool ShowsHandAt(Vector2) const { return false; }
};

// A layer that answers the back key (Escape, also the device's back button).
// Each press goes to the topmost layer alone, in draw order (canvases by
// sortOrder, then hierarchy order, children above their parent): every
// handler on that one object receives it, and layers beneath never do.
class BackKeyHandler {
 public:
  virtual ~BackKeyHandler() = default;
  virtual void OnBackKey() = 0;
};

}  // namespace Platform
