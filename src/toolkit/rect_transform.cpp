#include <algorithm>
#include <cmath>
#include <numbers>

#include "toolkit/tween.h"
#include "toolkit/ui.h"
#include "toolkit/ui_internal.h"

namespace Platform {

namespace UiDetail {

void WorldFrame::Corners(Vector2 out[4]) const {
  out[0] = Apply({rect.x, rect.y});
  out[1] = Apply({rect.x, rect.yMax()});
  out[2] = Apply({rect.xMax(), rect.yMax()});
  out[3] = Apply({rect.xMax(), rect.y});
}

UiRect WorldFrame::Bounds() const {
  if (!Rotated()) return UiRect{rect.x + tx, rect.y + ty, rect.width, rect.height};
  Vector2 corners[4];
  Corners(corners);
  float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
  for (const Vector2& p : corners) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  return UiRect{minX, minY, maxX - minX, maxY - minY};
}

UiRect WorldFrame::PlacedRect() const {
  const Vector2 centre = Apply({rect.x + rect.width / 2, rect.y + rect.height / 2});
  return UiRect{centre.x - rect.width / 2, centre.y - rect.height / 2, rect.width, rect.height};
}

WorldFrame CanvasFrame(const Canvas* canvas) {
  WorldFrame frame;
  if (canvas) frame.rect = UiRect{0, 0, canvas->size.x, canvas->size.y};
  return frame;
}

UiRect CanvasRectOf(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (const auto* canvas = o->GetComponent<Canvas>()) return CanvasFrame(canvas).rect;
  }
  return CanvasFrame().rect;
}

WorldFrame ChildFrame(const RectTransform& rt, const WorldFrame& parent) {
  const UiRect& p = parent.rect;
  const float ax0 = p.x + rt.anchorMin.x * p.width;
  const float ax1 = p.x + rt.anchorMax.x * p.width;
  const float ay0 = p.y + rt.anchorMin.y * p.height;
  const float ay1 = p.y + rt.anchorMax.y * p.height;
  const float w = (ax1 - ax0) + rt.sizeDelta.x;
  const float h = (ay1 - ay0) + rt.sizeDelta.y;
  const float px = ax0 + (ax1 - ax0) * rt.pivot.x + rt.anchoredPosition.x;
  const float py = ay0 + (ay1 - ay0) * rt.pivot.y + rt.anchoredPosition.y;

  WorldFrame frame = parent;
  frame.rect = UiRect{px - w * rt.pivot.x, py - h * rt.pivot.y, w, h};
  const float angle = rt.localEulerAngles.z;
  if (angle == 0) return frame;

  // Compose the parent's motion with a turn about the pivot.
  const float rad = angle * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(rad), s = std::sin(rad);
  const float rtx = px - (c * px - s * py);
  const float rty = py - (s * px + c * py);
  frame.c = parent.c * c - parent.s * s;
  frame.s = parent.s * c + parent.c * s;
  frame.tx = parent.c * rtx - parent.s * rty + parent.tx;
  frame.ty = parent.s * rtx + parent.c * rty + parent.ty;
  frame.angleDeg = parent.angleDeg + angle;
  return frame;
}

WorldFrame ParentFrameOf(const GameObject& object) {
  return object.parent() ? FrameOfObject(object.parent()) : CanvasFrame();
}

WorldFrame FrameOfObject(const GameObject* object) {
  for (const GameObject* o = object; o; o = o->parent()) {
    if (const auto* canvas = o->GetComponent<Canvas>()) return CanvasFrame(canvas);
    if (auto* rt = o->GetComponent<RectTransform>()) {
      return ChildFrame(*rt, o->parent() ? FrameOfObject(o->parent()) : CanvasFrame());
    }
  }
  return CanvasFrame();
}

float AlignFactor(TextAlign alignment, Axis axis) {
  const int index = static_cast<int>(alignment);
  const int column = index % 3;  // left, centre, right
  const int row = index / 3;     // top, middle, bottom
  return (axis == Axis::Horizontal ? column : row) * 0.5f;
}

}  // namespace UiDetail

using UiDetail::FrameOfObject;

void RectTransform::Place(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivotAt) {
  anchorMin = anchor;
  anchorMax = anchor;
  anchoredPosition = position;
  sizeDelta = size;
  pivot = pivotAt;
}

void RectTransform::Stretch(float left, float bottom, float right, float top) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {-(left + right), -(bottom + top)};
  anchoredPosition = {left + sizeDelta.x * pivot.x, bottom + sizeDelta.y * pivot.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const UiRect parent = UiDetail::ParentFrameOf(gameObject()).rect;
  if (axis == Axis::Horizontal) {
    sizeDelta.x = size - (anchorMax.x - anchorMin.x) * parent.width;
  } else {
    sizeDelta.y = size - (anchorMax.y - anchorMin.y) * parent.height;
  }
}

UiRect RectTransform::rect() const {
  const UiRect r = LayoutRect();
  return UiRect{-pivot.x * r.width, -pivot.y * r.height, r.width, r.height};
}

void RectTransform::GetWorldCorners(Vector3 corners[4]) const {
  Vector2 flat[4];
  FrameOfObject(&gameObject()).Corners(flat);
  for (int i = 0; i < 4; ++i) corners[i] = Vector3{flat[i].x, flat[i].y, 0};
}

UiRect RectTransform::WorldRect() const {
  return FrameOfObject(&gameObject()).Bounds();
}

UiRect RectTransform::LayoutRect() const {
  return FrameOfObject(&gameObject()).rect;
}

bool RectTransform::ContainsPoint(Vector2 canvasPoint) const {
  return FrameOfObject(&gameObject()).Contains(canvasPoint);
}

RectTransform* RectTransform::ParentRect() const {
  for (GameObject* o = gameObject().parent(); o; o = o->parent()) {
    if (auto* rt = o->GetComponent<RectTransform>()) return rt;
  }
  return nullptr;
}

Vector2 RectTransform::offsetMin() const {
  return {anchoredPosition.x - sizeDelta.x * pivot.x, anchoredPosition.y - sizeDelta.y * pivot.y};
}

Vector2 RectTransform::offsetMax() const {
  return {anchoredPosition.x + sizeDelta.x * (1 - pivot.x),
          anchoredPosition.y + sizeDelta.y * (1 - pivot.y)};
}

void RectTransform::OnDestroy() {
  if (auto* ui = UiSystem::Of(engine())) ui->tweens().KillTarget(this);
}

}  // namespace Platform
