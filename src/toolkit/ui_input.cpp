// Pointer input: gestures from press to release, clicks, drags, the wheel, hover.

#include <algorithm>
#include <cmath>
#include <functional>

#include "toolkit/ui_system.h"
#include "toolkit/ui_system_impl.h"

namespace Platform {

using UiDetail::CanvasFrame;
using UiDetail::ClickTest;
using UiDetail::DragTest;
using UiDetail::EnabledComponent;
using UiDetail::FindHandler;
using UiDetail::FrameFor;
using UiDetail::ScrollTest;
using UiDetail::WorldFrame;

// ---- Input ----

namespace {

void Call(const char* what, Component* c, const std::function<void(PointerHandler&)>& body) {
  auto* handler = dynamic_cast<PointerHandler*>(c);
  if (!handler) return;
  Engine::Guard(what, [&] { body(*handler); });
}

}  // namespace

void UiSystem::ProcessInput(Input& input) {
  RefreshCanvasSize();
  auto& g = impl_->gesture;
  // A handler still in the scene and able to take input.
  auto live = [](Component* c, const std::weak_ptr<void>& alive) {
    return c && !alive.expired() && !c->destroyed() && c->isActiveAndEnabled();
  };
  auto endGesture = [&](const PointerData& data) {
    if (g.dragging && live(g.drag, g.dragAlive)) {
      Call("OnEndDrag", g.drag, [&](PointerHandler& h) { h.OnEndDrag(data); });
    } else if (!g.dragging && live(g.press, g.pressAlive)) {
      Call("OnPointerUp", g.press, [&](PointerHandler& h) { h.OnPointerUp(data); });
    }
    g = Impl::Gesture{};
  };

  for (const PointerEvent& e : input.PointerEvents()) {
    if (e.type == PointerEventType::Leave) {
      impl_->pointerKnown = false;
      continue;
    }
    const Vector2 p = ScreenToCanvas(e.x, e.y);
    impl_->pointerKnown = true;
    impl_->pointer = p;
    PointerData data{p, g.pressPosition, {p.x - g.lastPosition.x, p.y - g.lastPosition.y}};
    switch (e.type) {
      case PointerEventType::Down: {
        if (g.down) endGesture(data);
        // The pointer took over: the ring goes until a key brings it back.
        focusVisible_ = false;
        // A press right after a screen change was meant for the screen that
        // went; its release and moves are dropped with it.
        if (InputHeld()) break;
        g.down = true;
        g.pressPosition = g.lastPosition = p;
        data = PointerData{p, p, {}};
        GameObject* target = Raycast(p);
        g.press = FindHandler(target, ClickTest);
        g.drag = FindHandler(target, DragTest);
        if (g.press) g.pressAlive = g.press->Lifetime();
        if (g.drag) g.dragAlive = g.drag->Lifetime();
        if (live(g.drag, g.dragAlive)) {
          bool caught = false;
          Call("CatchMotion", g.drag, [&](PointerHandler& h) { caught = h.CatchMotion(); });
          if (caught) g.press = nullptr;
        }
        if (g.press)
          Call("OnPointerDown", g.press, [&](PointerHandler& h) { h.OnPointerDown(data); });
        break;
      }
      case PointerEventType::Move: {
        if (!g.down) break;
        if (!g.dragging) {
          const float dx = p.x - g.pressPosition.x, dy = p.y - g.pressPosition.y;
          const float threshold = kDragThresholdPixels / Scale();
          if (std::sqrt(dx * dx + dy * dy) > threshold && live(g.drag, g.dragAlive)) {
            g.dragging = true;
            // The drag takes the gesture over: the press ends without a click.
            if (live(g.press, g.pressAlive)) {
              Call("OnPointerUp", g.press, [&](PointerHandler& h) { h.OnPointerUp(data); });
            }
            g.press = nullptr;
            g.pressAlive.reset();
            const PointerData begin{p, g.pressPosition, {dx, dy}};
            Call("OnBeginDrag", g.drag, [&](PointerHandler& h) { h.OnBeginDrag(begin); });
          }
        }
        if (g.dragging && live(g.drag, g.dragAlive)) {
          Call("OnDrag", g.drag, [&](PointerHandler& h) { h.OnDrag(data); });
        }
        g.lastPosition = p;
        break;
      }
      case PointerEventType::Up: {
        if (!g.down) break;
        if (g.dragging) {
          endGesture(data);
          break;
        }
        Component* press = g.press;
        const std::weak_ptr<void> pressAlive = g.pressAlive;
        g = Impl::Gesture{};
        if (!live(press, pressAlive)) break;
        Call("OnPointerUp", press, [&](PointerHandler& h) { h.OnPointerUp(data); });
        if (live(press, pressAlive) && FindHandler(Raycast(p), ClickTest) == press) {
          Call("OnPointerClick", press, [&](PointerHandler& h) { h.OnPointerClick(data); });
        }
        break;
      }
      case PointerEventType::Wheel: {
        const PointerData wheel{p, p, {}};
        if (Component* target = FindHandler(Raycast(p), ScrollTest)) {
          Call("OnScroll", target, [&](PointerHandler& h) { h.OnScroll(wheel, e.wheelY); });
        }
        break;
      }
      case PointerEventType::Leave:
        break;
    }
  }
  UpdateHover();

  if (focusVisible_) KeepFocusOnTopLayer();
  for (const KeyPress& key : input.KeyPresses()) {
    switch (key.key) {
      case Key::Tab:
      case Key::Up:
      case Key::Down:
      case Key::Left:
      case Key::Right:
        MoveFocus(key);
        break;
      case Key::Enter:
      case Key::Space: {
        // Held like a press after a screen change, for the same reason.
        if (!focused_ || InputHeld()) break;
        if (!focusVisible_) {
          focusVisible_ = true;  // first show where the key would act
          break;
        }
        Selectable* control = focused_;
        Engine::Guard("Submit", [control] { control->Submit(); });
        break;
      }
      case Key::Escape:
      case Key::Other:
        break;
    }
  }

  if (!input.GetKeyDown(Key::Escape)) return;
  GameObject* layer = TopmostBackKeyLayer();
  if (!layer) return;
  std::vector<Component*> handlers;
  for (const auto& c : layer->components()) {
    if (dynamic_cast<BackKeyHandler*>(c.get()) && c->isActiveAndEnabled())
      handlers.push_back(c.get());
  }
  for (Component* c : handlers) {
    // An earlier handler may have hidden the layer (nothing is freed before
    // the frame ends).
    if (c->destroyed() || !c->isActiveAndEnabled()) continue;
    Engine::Guard("OnBackKey", [c] { dynamic_cast<BackKeyHandler*>(c)->OnBackKey(); });
  }
}

void UiSystem::UpdateHover() {
  const auto& g = impl_->gesture;
  Selectable* hovered = nullptr;
  CursorShape cursor = CursorShape::Arrow;
  if (impl_->pointerKnown && !g.dragging) {
    const Vector2 p = impl_->pointer;
    if (Component* handler = FindHandler(Raycast(p), ClickTest)) {
      if (dynamic_cast<PointerHandler*>(handler)->ShowsHandAt(p)) cursor = CursorShape::Hand;
      auto* control = dynamic_cast<Selectable*>(handler);
      if (control && control->interactable()) hovered = control;
    }
  }
  cursor_ = cursor;
  if (hovered == hovered_) return;
  if (hovered_) hovered_->SetHovered(false);
  hovered_ = hovered;
  if (hovered_) hovered_->SetHovered(true);
}

void UiSystem::Forget(const Component* control) {
  if (hovered_ == control) hovered_ = nullptr;
  if (focused_ == control) focused_ = nullptr;
  auto& g = impl_->gesture;
  if (g.press == control) g.press = nullptr;
}

}  // namespace Platform
