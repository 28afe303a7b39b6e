#pragma once

// Layout groups, fitters and their hints.

#include <functional>
#include <map>
#include <vector>

#include "engine/game_object.h"
#include "toolkit/label.h"
#include "toolkit/rect_transform.h"
#include "toolkit/scroll.h"

namespace Platform {

enum class FitMode { Unconstrained, PreferredSize };

// Sizes its rectangle (per axis set to PreferredSize, keeping its anchors and
// pivot) to the preferred size of a layout group on its object, else of a
// label there (height at the current width). Switched off it leaves the size
// alone; switched on it lays out anew.
class ContentSizeFitter : public Component {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::PreferredSize;
  void OnEnable() override;
};

// Preferred sizes a layout group uses for a child instead of its rect (-1:
// none). A positive flexible size takes that share of the room left along
// the group's axis.
class LayoutElement : public Component {
 public:
  float preferredWidth = -1;
  float preferredHeight = -1;
  float flexibleWidth = -1;
  float flexibleHeight = -1;
  bool ignoreLayout = false;
};

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Arranges active children in a column (vertical) or row, top/left first,
// re-anchoring them to its top-left corner. A child's size along an axis is
// its LayoutElement's preferred size, else what its own size fitter gives,
// else (heights) its label's preferred height, else, when the group controls
// that axis, its preferred size, else its current size. Controlling the cross
// axis stretches children across. The layout pass runs every frame.
class LayoutGroup : public Component {
 public:
  Padding padding;
  float spacing = 0;
  bool controlChildWidth = true;  // children stretched across
  bool controlChildHeight = false;
  TextAlign childAlignment = TextAlign::Top;
  virtual Axis axis() const = 0;
  bool Controls(Axis a) const {
    return a == Axis::Horizontal ? controlChildWidth : controlChildHeight;
  }
  // Preferred size along both axes at the current cross size.
  Vector2 PreferredSize() const;
  // Sizes and places the children now (widths first, then heights).
  void Arrange();
};
class VerticalLayoutGroup : public LayoutGroup {
 public:
  Axis axis() const override { return Axis::Vertical; }
};
class HorizontalLayoutGroup : public LayoutGroup {
 public:
  HorizontalLayoutGroup() {
    controlChildWidth = false;
    controlChildHeight = true;
  }
  Axis axis() const override { return Axis::Horizontal; }
};

}  // namespace Platform
