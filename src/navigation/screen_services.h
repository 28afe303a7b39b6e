#pragma once

#include "engine/action.h"

namespace Template_28::Core {

// What the screen framework needs of the sound service: the click every
// control it handles plays. The sound manager is bound under this type too.
class ClickSound {
 public:
  virtual void PlayClick() = 0;

 protected:
  ~ClickSound() = default;
};

// What the screen framework needs of the ads facade: the banner that follows
// the shown screen, and the interstitial a close asks for before it goes
// back. The ads facade is bound under this type too.
class ScreenAds {
 public:
  virtual void ShowInterstitialAd(Platform::Action<> onAdsShown, bool withLoadNext) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;

 protected:
  ~ScreenAds() = default;
};

}  // namespace Template_28::Core
