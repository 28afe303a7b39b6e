#pragma once

#include <vector>

#include "toolkit/ui.h"

namespace Template_28::UI::Utils {

// Tints an item of an item-snapping view by its displacement d from the
// centre: white when centred, targetColor at one effect distance or more,
// a straight blend in between (alpha included). Every active graphic of the
// item and its children gets the same colour, replacing its own.
class ColorEffect : public Platform::ScrollItemEffect {
 public:
  Platform::Color targetColor{1, 1, 1, 1};

  void OnItemUpdated(Platform::RectTransform& transform, float displacement) override;

 private:
  void FadeGraphics(const std::vector<Platform::Graphic*>& graphics, Platform::Color color);
};

}  // namespace Template_28::UI::Utils
