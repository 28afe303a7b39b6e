#include "screens/image_auto_fit.h"

#include <stdexcept>

#include "toolkit/ui.h"

namespace Template_28::UI::Utils {

void ImageAutoFit::Wake() {
  rectTransform = GetComponent<Platform::RectTransform>();
  image = GetComponent<Platform::Image>();
}

void ImageAutoFit::SetAutoSize() {
  if (!rectTransform || !image) {
    throw std::logic_error("ImageAutoFit needs a RectTransform and an Image on " +
                           gameObject().name());
  }
  const Platform::Vector2 pixels = image->SpritePixelSize();
  const float w = pixels.x;
  const float h = pixels.y;
  // A picture without a size (none set, or unreadable) has no aspect to keep;
  // fitting it would put NaN or infinity into the layout.
  if (!(w > 0.0f) || !(h > 0.0f)) return;

  const float r = h / w;
  const float wFit = neededHeight / r;
  float width = wFit;
  float height = neededHeight;
  if (wFit > neededWidth) {
    width = neededWidth;
    height = r * neededWidth;
  }
  rectTransform->SetSizeWithCurrentAnchors(Platform::Axis::Horizontal, width);
  rectTransform->SetSizeWithCurrentAnchors(Platform::Axis::Vertical, height);
}

}  // namespace Template_28::UI::Utils
