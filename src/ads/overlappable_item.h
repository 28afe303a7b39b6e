#pragma once

#include "toolkit/ui.h"

namespace Template_28::Ads {

// A collider the native panel's overlap guard switches, with the UI rectangle
// of its element (absent when the element has none).
class OverlappableItem {
 public:
  explicit OverlappableItem(Platform::BoxCollider& collider);

  Platform::RectTransform* itemTrans = nullptr;
  Platform::BoxCollider* itemCollider = nullptr;
};

}  // namespace Template_28::Ads
