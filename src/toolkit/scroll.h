#pragma once

// Clipping and scrolling areas.

#include "engine/game_object.h"
#include "toolkit/pointer_input.h"
#include "toolkit/rect_transform.h"

namespace Platform {

// Clips drawing and input of its descendants to its rectangle (the object's
// own graphic is not clipped).
class RectMask : public Component {};

// A scrolling area: content moves inside the viewport by drag (with inertia
// and elastic edges) and mouse wheel. Content smaller than the viewport is
// pinned to the top (and left). Velocity in canvas units per second decays to
// decelerationRate of itself each second; beyond an edge the content springs
// back over about elasticity seconds.
class ScrollRect : public Component, public PointerHandler {
 public:
  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;  // own rect when null
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float elasticity = 0.1f;
  // Canvas units per wheel notch: about three lines of body text.
  float scrollSensitivity = 150.0f;
  UiEvent<Vector2> onValueChanged;

  // 0..1 on each axis; vertical 1 is the top, horizontal 0 the left.
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 value);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float value);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float value);
  Vector2 velocity() const { return velocity_; }
  bool IsDragging() const { return dragging_; }

  bool HandlesDrag() const override { return true; }
  bool HandlesScroll() const override { return true; }
  void OnBeginDrag(const PointerData&) override;
  void OnDrag(const PointerData&) override;
  void OnEndDrag(const PointerData&) override;
  // Natural direction: the wheel turned up (positive) moves toward the top.
  void OnScroll(const PointerData&, float wheelY) override;
  bool CatchMotion() override;
  // Moves the content at once so the item (inside it) lies within the
  // viewport, margin canvas units clear of its edges where it fits.
  void ScrollIntoView(const RectTransform& item, float margin = 24);
  void Update() override;
  void OnDisable() override;
  // Called by the UI system's layout pass: when the content or the viewport
  // changed size, the content is put back within bounds at once.
  void ClampAfterLayout();

 protected:
  RectTransform* ViewRect() const;
  // How far the content (moved by delta) lies beyond the bounds, per axis;
  // adding it brings the content back.
  Vector2 CalculateOffset(Vector2 delta) const;
  void MoveContent(Vector2 delta);
  void NotifyIfMoved();
  Vector2 velocity_{};
  bool dragging_ = false;
  Vector2 dragStartPointer_{};
  Vector2 dragStartContent_{};
  Vector2 lastContentPosition_{};
  Vector2 lastNotified_{-1, -1};
  Vector2 lastContentSize_{-1, -1};
  Vector2 lastViewSize_{-1, -1};
  bool hasLastPosition_ = false;
};

}  // namespace Platform
