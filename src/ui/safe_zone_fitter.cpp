#include "ui/safe_zone_fitter.h"

#include "platform/screen.h"
#include "toolkit/ui.h"

namespace Template_28::UI::Utils {

void SafeZoneFitter::Wake() {
  auto* rect = GetComponent<Platform::RectTransform>();
  const Platform::ScreenMetrics* screen = services().screen;
  if (!rect || !screen) return;
  const float width = static_cast<float>(screen->Width());
  const float height = static_cast<float>(screen->Height());
  if (width <= 0 || height <= 0) return;
  const Platform::PixelRect safe = screen->SafeArea();
  rect->anchorMin = {safe.x / width, safe.y / height};
  rect->anchorMax = {(safe.x + safe.width) / width, (safe.y + safe.height) / height};
}

}  // namespace Template_28::UI::Utils
