#pragma once

// Rectangles and layout geometry of UI objects.

#include "engine/game_object.h"

namespace Platform {

// UI toolkit. Coordinates are canvas reference units (1080 x 1920), origin at
// the canvas's bottom left, y up; the UI system scales the canvas to fit the
// output with all of it visible.

struct Vector2 {
  float x = 0, y = 0;
  bool operator==(const Vector2&) const = default;
};
struct Vector3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vector3&) const = default;
};

// x, y of the bottom-left corner, width, height (canvas units).
struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  bool Contains(Vector2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
};

enum class Axis { Horizontal, Vertical };

// Layout rectangle of a UI object: anchors in the parent's rectangle, a pivot,
// a position of the pivot relative to the anchors, and a size delta. The
// parent rectangle is that of the nearest ancestor with a RectTransform; an
// object without one, and any object that carries a Canvas, spans the whole
// canvas. Rotations (z) turn an object and its descendants about its pivot.
class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{};
  Vector2 sizeDelta{100, 100};
  Vector3 localEulerAngles{};  // drawn rotation (z, degrees, counter-clockwise)

  // Anchors min/max at the same point, given position and size.
  void Place(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivotAt = {0.5f, 0.5f});
  // Stretches over the parent, inset by left, bottom, right, top.
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in its own space: position relative to the pivot, and size.
  UiRect rect() const;
  // Bottom-left, top-left, top-right, bottom-right, in canvas space.
  void GetWorldCorners(Vector3 corners[4]) const;
  // Axis-aligned bounds of the world corners.
  UiRect WorldRect() const;
  // The rectangle in canvas units before any rotation is applied; what
  // layout and scrolling work with. Equals WorldRect() when nothing rotates.
  UiRect LayoutRect() const;
  // Whether a canvas point lies inside the (possibly rotated) rectangle.
  bool ContainsPoint(Vector2 canvasPoint) const;
  RectTransform* ParentRect() const;
  // Distance between the pivot and the left/bottom and right/top edges in the
  // parent's units, as offsets from the anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;

  void OnDestroy() override;
};

}  // namespace Platform
