#include <algorithm>
#include <cmath>
#include <limits>

#include "toolkit/ui.h"
#include "toolkit/ui_internal.h"

namespace Platform {

namespace {

constexpr float kStopSpeed = 1.0f;  // canvas units per second
constexpr float kSettleDistance = 0.01f;
// Slower than this the content is taken as at rest: a press on it is a tap.
constexpr float kCatchSpeed = 100.0f;  // canvas units per second
// Below this a held finger's velocity counts as still: the view stops asking
// for frames until the pointer moves again.
constexpr float kRestSpeed = 1.0f;

// How far a drag beyond the edge moves the content: less and less the
// farther it goes, never more than the viewport.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  const float sign = overStretching < 0 ? -1.0f : 1.0f;
  return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// A critically damped spring towards target over about smoothTime seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * dt;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  if ((target - current > 0) == (output > target)) {
    output = target;
    velocity = 0;
  }
  return output;
}

}  // namespace

RectTransform* ScrollRect::ViewRect() const {
  return viewport ? viewport : GetComponent<RectTransform>();
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset{};
  RectTransform* view = ViewRect();
  if (!content || !view) return offset;
  const UiRect v = view->LayoutRect();
  UiRect c = content->LayoutRect();
  c.x += delta.x;
  c.y += delta.y;
  if (horizontal) {
    if (c.width <= v.width) {
      offset.x = v.x - c.x;  // pinned to the left
    } else if (c.x > v.x) {
      offset.x = v.x - c.x;
    } else if (c.xMax() < v.xMax()) {
      offset.x = v.xMax() - c.xMax();
    }
  }
  if (vertical) {
    if (c.height <= v.height) {
      offset.y = v.yMax() - c.yMax();  // pinned to the top
    } else if (c.yMax() < v.yMax()) {
      offset.y = v.yMax() - c.yMax();
    } else if (c.y > v.y) {
      offset.y = v.y - c.y;
    }
  }
  // What remains of float rounding is not worth moving for.
  if (std::abs(offset.x) < kSettleDistance) offset.x = 0;
  if (std::abs(offset.y) < kSettleDistance) offset.y = 0;
  return offset;
}

void ScrollRect::MoveContent(Vector2 delta) {
  if (!content || (delta.x == 0 && delta.y == 0)) return;
  content->anchoredPosition.x += delta.x;
  content->anchoredPosition.y += delta.y;
  NotifyIfMoved();
}

void ScrollRect::NotifyIfMoved() {
  const Vector2 now = normalizedPosition();
  if (now == lastNotified_) return;
  lastNotified_ = now;
  onValueChanged.Invoke(now);
}

Vector2 ScrollRect::normalizedPosition() const {
  RectTransform* view = ViewRect();
  if (!content || !view) return {0, 1};
  const UiRect v = view->LayoutRect();
  const UiRect c = content->LayoutRect();
  Vector2 n{0, 1};
  const float hiddenX = c.width - v.width;
  if (hiddenX > 0) n.x = std::clamp((v.x - c.x) / hiddenX, 0.0f, 1.0f);
  const float hiddenY = c.height - v.height;
  if (hiddenY > 0) n.y = std::clamp((v.y - c.y) / hiddenY, 0.0f, 1.0f);
  return n;
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
  SetHorizontalNormalizedPosition(value.x);
  SetVerticalNormalizedPosition(value.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) {
  RectTransform* view = ViewRect();
  if (!content || !view) return;
  value = std::clamp(value, 0.0f, 1.0f);
  const UiRect v = view->LayoutRect();
  const UiRect c = content->LayoutRect();
  const float hidden = c.width - v.width;
  const float targetX = hidden > 0 ? v.x - value * hidden : v.x;
  velocity_.x = 0;
  MoveContent({targetX - c.x, 0});
}

void ScrollRect::SetVerticalNormalizedPosition(float value) {
  RectTransform* view = ViewRect();
  if (!content || !view) return;
  value = std::clamp(value, 0.0f, 1.0f);
  const UiRect v = view->LayoutRect();
  const UiRect c = content->LayoutRect();
  const float hidden = c.height - v.height;
  const float targetY = hidden > 0 ? v.y - value * hidden : v.yMax() - c.height;
  velocity_.y = 0;
  MoveContent({0, targetY - c.y});
}

void ScrollRect::OnBeginDrag(const PointerData& data) {
  if (!content) return;
  dragging_ = true;
  velocity_ = {};
  // From the press, so the content keeps to the finger over the threshold.
  dragStartPointer_ = data.pressPosition;
  dragStartContent_ = content->anchoredPosition;
  lastContentPosition_ = content->anchoredPosition;
  hasLastPosition_ = true;
}

void ScrollRect::OnDrag(const PointerData& data) {
  if (!dragging_ || !content) return;
  Vector2 target = dragStartContent_;
  if (horizontal) target.x += data.position.x - dragStartPointer_.x;
  if (vertical) target.y += data.position.y - dragStartPointer_.y;
  const Vector2 delta{target.x - content->anchoredPosition.x,
                      target.y - content->anchoredPosition.y};
  const Vector2 offset = CalculateOffset(delta);
  RectTransform* view = ViewRect();
  const UiRect v = view ? view->LayoutRect() : UiRect{};
  // Beyond an edge the content follows the finger less and less.
  if (offset.x != 0) target.x = target.x + offset.x - RubberDelta(offset.x, v.width);
  if (offset.y != 0) target.y = target.y + offset.y - RubberDelta(offset.y, v.height);
  MoveContent({target.x - content->anchoredPosition.x, target.y - content->anchoredPosition.y});
}

void ScrollRect::OnEndDrag(const PointerData&) {
  dragging_ = false;
}

void ScrollRect::OnScroll(const PointerData&, float wheelY) {
  if (!content) return;
  // Content moves down (or right) to bring the top (or left) into view.
  Vector2 delta{};
  if (vertical) {
    delta.y = -wheelY * scrollSensitivity;
  } else if (horizontal) {
    delta.x = wheelY * scrollSensitivity;
  }
  const Vector2 offset = CalculateOffset(delta);
  velocity_ = {};
  MoveContent({delta.x + offset.x, delta.y + offset.y});
}

bool ScrollRect::CatchMotion() {
  if (dragging_) return false;
  const bool moving = std::abs(velocity_.x) > kCatchSpeed || std::abs(velocity_.y) > kCatchSpeed;
  velocity_ = {};
  return moving;
}

void ScrollRect::ScrollIntoView(const RectTransform& item, float margin) {
  RectTransform* view = ViewRect();
  if (!content || !view || dragging_) return;
  const UiRect v = view->LayoutRect();
  const UiRect r = item.LayoutRect();
  // Along each axis: the near edge first, so an item taller than the view
  // shows its top (or left).
  auto shift = [margin](float lo, float hi, float viewLo, float viewHi) {
    const float m = std::min(margin, std::max(0.0f, (viewHi - viewLo - (hi - lo)) / 2));
    if (hi + m > viewHi) return viewHi - (hi + m);
    if (lo - m < viewLo) return viewLo - (lo - m);
    return 0.0f;
  };
  Vector2 delta{};
  if (vertical) delta.y = shift(r.y, r.yMax(), v.y, v.yMax());
  if (horizontal) delta.x = -shift(-r.xMax(), -r.x, -v.xMax(), -v.x);
  velocity_ = {};
  MoveContent(delta);
  MoveContent(CalculateOffset({}));
}

void ScrollRect::Update() {
  if (!content) return;
  const float dt = engine().time().deltaTime;
  if (dt <= 0) return;
  const Vector2 position = content->anchoredPosition;
  if (dragging_) {
    // Velocity follows the finger, smoothed over about a tenth of a second;
    // frames are needed only while it settles, not while the finger rests.
    if (hasLastPosition_) {
      const float blend = std::min(1.0f, dt * 10);
      velocity_.x += ((position.x - lastContentPosition_.x) / dt - velocity_.x) * blend;
      velocity_.y += ((position.y - lastContentPosition_.y) / dt - velocity_.y) * blend;
      if (std::abs(velocity_.x) < kRestSpeed && std::abs(velocity_.y) < kRestSpeed) velocity_ = {};
    }
    if (!hasLastPosition_ || velocity_.x != 0 || velocity_.y != 0) engine().RequestFrame();
    lastContentPosition_ = position;
    hasLastPosition_ = true;
    return;
  }
  if (velocity_.x != 0 || velocity_.y != 0) engine().RequestFrame();

  const Vector2 offset = CalculateOffset({});
  if (offset.x != 0 || offset.y != 0) engine().RequestFrame();
  Vector2 delta{};
  for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
    const bool enabledAxis = axis == Axis::Horizontal ? horizontal : vertical;
    float& speed = axis == Axis::Horizontal ? velocity_.x : velocity_.y;
    const float off = UiDetail::Component2(offset, axis);
    const float current = UiDetail::Component2(position, axis);
    if (!enabledAxis) {
      speed = 0;
      continue;
    }
    float next = current;
    if (off != 0) {
      next = SmoothDamp(current, current + off, speed, elasticity, dt);
      if (std::abs(current + off - next) < kSettleDistance) {
        next = current + off;
        speed = 0;
      }
    } else if (inertia && speed != 0) {
      speed *= std::pow(decelerationRate, dt);
      if (std::abs(speed) < kStopSpeed) speed = 0;
      next = current + speed * dt;
    } else {
      speed = 0;
    }
    UiDetail::SetComponent2(delta, axis, next - current);
  }
  MoveContent(delta);
  lastContentPosition_ = content->anchoredPosition;
  hasLastPosition_ = true;
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

void ScrollRect::ClampAfterLayout() {
  RectTransform* view = ViewRect();
  if (!content || !view) return;
  const UiRect v = view->LayoutRect();
  const UiRect c = content->LayoutRect();
  const Vector2 contentSize{c.width, c.height};
  const Vector2 viewSize{v.width, v.height};
  const bool changed = !(contentSize == lastContentSize_) || !(viewSize == lastViewSize_);
  lastContentSize_ = contentSize;
  lastViewSize_ = viewSize;
  if (!changed || dragging_) return;
  const Vector2 offset = CalculateOffset({});
  if (offset.x != 0) velocity_.x = 0;
  if (offset.y != 0) velocity_.y = 0;
  MoveContent(offset);
}

}  // namespace Platform
