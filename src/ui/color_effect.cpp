#include "ui/color_effect.h"

#include <cmath>

namespace Template_28::UI::Utils {

void ColorEffect::OnItemUpdated(Platform::RectTransform& transform, float displacement) {
  const auto graphics =
      transform.gameObject().GetComponentsInChildren<Platform::Graphic>(/*includeInactive=*/false);
  const float ratio = 1 - std::abs(displacement);
  const Platform::Color white{1, 1, 1, 1};
  const Platform::Color color{targetColor.r + (white.r - targetColor.r) * ratio,
                              targetColor.g + (white.g - targetColor.g) * ratio,
                              targetColor.b + (white.b - targetColor.b) * ratio,
                              targetColor.a + (white.a - targetColor.a) * ratio};
  FadeGraphics(graphics, color);
}

void ColorEffect::FadeGraphics(const std::vector<Platform::Graphic*>& graphics,
                               Platform::Color color) {
  for (Platform::Graphic* graphic : graphics) graphic->color = color;
}

}  // namespace Template_28::UI::Utils
