#pragma once

#include <functional>

#include "engine/game_object.h"
#include "scene/theme.h"

namespace AddonShelf::Scene {

// A canvas wider than this (units) is a desktop window, not a phone column:
// screens use the room beside the column instead of leaving it empty.
inline constexpr float kWideCanvasWidth = 1.3f * AddonShelf::Theme::kCanvasWidth;
// The widest a column of running text gets, so its lines stay readable.
inline constexpr float kReadableWidth = 1400;

// Rearranges a screen for the canvas it is on: apply is called with the
// canvas's width when the screen is shown and whenever that width changes
// while it is, before the frame's layout.
class WideLayout : public Platform::Component {
 public:
  std::function<void(float canvasWidth)> apply;

  void OnEnable() override;
  void Update() override;

 private:
  void Follow(bool always);
  float width_ = -1;
};

// Whether a canvas of this width gets the desktop arrangement.
inline bool IsWide(float canvasWidth) {
  return canvasWidth > kWideCanvasWidth;
}

// Inset from each side that keeps a column of at most width centred in
// canvasWidth, never under the screen margin.
float CentredInset(float canvasWidth, float width);

}  // namespace AddonShelf::Scene
