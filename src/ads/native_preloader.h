#pragma once

#include "engine/game_object.h"
#include "toolkit/tween.h"
#include "toolkit/ui.h"

namespace Template_28::Ads {

// A loading indicator that turns clockwise once every 2 s while shown,
// starting upright each time it is shown.
class NativePreloader : public Platform::Component {
 public:
  Platform::RectTransform* loadingCircle = nullptr;

  void OnEnable() override;
  void OnDisable() override;

 private:
  Platform::TweenHandle loadinAnim;
};

}  // namespace Template_28::Ads
