#pragma once

#include "engine/tasks.h"
#include "navigation/base_screen_controller.h"
#include "toolkit/tween.h"

namespace Template_28::Ads {
class AdsManager;
}

namespace Template_28::UI::Loading {

class LoadingScreenView;

// Covers the app for a fixed time at start-up, shows the first app-open ad
// that loads meanwhile, then hands over to the main menu.
class LoadingScreenController : public Core::BaseScreenController {
 public:
  // Fill width at zero and at full progress, in UI units.
  static constexpr float defaultWidth = 20.0f;
  static constexpr float fullWidth = 677.0f;

  void Inject(Platform::Injector& injector) override;
  void Wake() override;
  void Start() override;
  void OnDestroy() override;

  float TargetTime() const { return targetTime; }

 private:
  void Loading();
  void StartLoading();
  void OnOpenAdLoaded();
  void ToMainMenu();
  Platform::Task TimerTask();

  LoadingScreenView* currentView = nullptr;
  // The app-open ad and the popup delay, beyond what every screen uses.
  float currentTime = 0.0f;
  float targetTime = 0.0f;
  Platform::TaskHandle timerJob;
  // From Start until the first app-open ad or the hand-over, whichever comes
  // first; the screen may be hidden meanwhile.
  Platform::Subscriptions openAdListener;
  // Never started here; stopped at the end if the scene set one going.
  Platform::TweenHandle loadinAnim;
};

}  // namespace Template_28::UI::Loading
