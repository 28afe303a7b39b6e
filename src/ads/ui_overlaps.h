#pragma once

#include "toolkit/ui.h"

namespace Template_28::Ads {

// Rectangle tests on the world corners of UI rectangles. Boxes that only
// touch do not overlap; negative sizes are taken as they come.
class UIOverlaps {
 public:
  static bool Overlaps(const Platform::RectTransform& rectTransform1,
                       const Platform::RectTransform& rectTransform2);
  // True when the first rectangle lies strictly inside the second.
  static bool OverlapsFully(const Platform::RectTransform& rectTransform1,
                            const Platform::RectTransform& rectTransform2);

  // The same tests on boxes (x, y of the bottom-left corner, width, height).
  static bool Overlaps(const Platform::UiRect& a, const Platform::UiRect& b);
  static bool OverlapsFully(const Platform::UiRect& inner, const Platform::UiRect& outer);
  // The box spanned from the bottom-left to the top-right world corner.
  static Platform::UiRect WorldBox(const Platform::RectTransform& rectTransform);
};

}  // namespace Template_28::Ads
