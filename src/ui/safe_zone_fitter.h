#pragma once

#include "engine/game_object.h"

namespace Template_28::UI::Utils {

// Shrinks its rectangle to the device's safe area, once, when it wakes: the
// anchors become the safe area's corners as fractions of the screen. The
// offsets are left as they are (zero in the scene).
class SafeZoneFitter : public Platform::Component {
 public:
  void Wake() override;
};

}  // namespace Template_28::UI::Utils
