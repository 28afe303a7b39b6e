#include "ads/ui_overlaps.h"

namespace Template_28::Ads {

Platform::UiRect UIOverlaps::WorldBox(const Platform::RectTransform& rectTransform) {
  Platform::Vector3 corners[4];
  rectTransform.GetWorldCorners(corners);
  const auto& bottomLeft = corners[0];
  const auto& topRight = corners[2];
  return {bottomLeft.x, bottomLeft.y, topRight.x - bottomLeft.x, topRight.y - bottomLeft.y};
}

bool UIOverlaps::Overlaps(const Platform::UiRect& a, const Platform::UiRect& b) {
  return a.x + a.width > b.x && a.x < b.x + b.width && a.y + a.height > b.y && a.y < b.y + b.height;
}

bool UIOverlaps::OverlapsFully(const Platform::UiRect& inner, const Platform::UiRect& outer) {
  // The whole box and each of its four edges must overlap the outer box.
  const Platform::UiRect parts[] = {
      inner,
      {inner.x, inner.y, inner.width, 0},
      {inner.x, inner.y, 0, inner.height},
      {inner.x, inner.y + inner.height, inner.width, 0},
      {inner.x + inner.width, inner.y, 0, inner.height},
  };
  for (const auto& part : parts) {
    if (!Overlaps(outer, part)) return false;
  }
  return true;
}

bool UIOverlaps::Overlaps(const Platform::RectTransform& rectTransform1,
                          const Platform::RectTransform& rectTransform2) {
  return Overlaps(WorldBox(rectTransform1), WorldBox(rectTransform2));
}

bool UIOverlaps::OverlapsFully(const Platform::RectTransform& rectTransform1,
                               const Platform::RectTransform& rectTransform2) {
  return OverlapsFully(WorldBox(rectTransform1), WorldBox(rectTransform2));
}

}  // namespace Template_28::Ads
