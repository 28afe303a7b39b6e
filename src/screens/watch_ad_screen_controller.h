#pragma once

#include "engine/action.h"
#include "engine/subscriptions.h"
#include "navigation/base_screen_controller.h"
#include "navigation/screen_roles.h"

namespace Template_28::Ads {

class AdsManager;
class WatchAdScreenView;

// Asks whether to watch an ad before going on; yes runs shownCallback once the
// ads facade hands control back, no runs closedCallback, and so does a
// rewarded ad the user closes before its reward.
class WatchAdScreenController : public Core::BaseScreenController, public Core::WatchAdScreenRole {
 public:
  // Kept after use; the next Show replaces them.
  Platform::Action<> shownCallback;
  Platform::Action<> closedCallback;

  void Inject(Platform::Injector& injector) override;
  void Wake() override;
  void Subscribe() override;
  void Unsubscribe() override;

  void Show(Platform::Action<> shownCallback, Platform::Action<> closedCallback) override;
  void Hide();
  void OnYesButtonClick();
  void OnNoButtonClick();

 private:
  Platform::Subscriptions buttonListeners;
  void ShowRewardedAdsCallback();
  void RewardedAdDeclinedCallback();

  WatchAdScreenView* currentView = nullptr;
  // The rewarded ad, beyond what every screen uses.
};

}  // namespace Template_28::Ads
