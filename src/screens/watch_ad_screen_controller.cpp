#include "screens/watch_ad_screen_controller.h"

#include <utility>

#include "ads/ads_manager.h"
#include "engine/injection.h"
#include "navigation/screen_services.h"
#include "navigation/windows_manager.h"
#include "screens/watch_ad_screen_view.h"
#include "toolkit/ui.h"

namespace Template_28::Ads {

void WatchAdScreenController::Inject(Platform::Injector& injector) {
  BaseScreenController::Inject(injector);
}

void WatchAdScreenController::Wake() {
  BaseScreenController::Wake();
  currentView = dynamic_cast<WatchAdScreenView*>(view);
}

void WatchAdScreenController::Subscribe() {
  BaseScreenController::Subscribe();
  if (!currentView) return;
  if (auto* b = currentView->YesButton()) {
    buttonListeners.Add(b->onClick,
                        Platform::Bind(this, &WatchAdScreenController::OnYesButtonClick));
  }
  if (auto* b = currentView->NoButton()) {
    buttonListeners.Add(b->onClick,
                        Platform::Bind(this, &WatchAdScreenController::OnNoButtonClick));
  }
}

void WatchAdScreenController::Unsubscribe() {
  buttonListeners.Clear();
  BaseScreenController::Unsubscribe();
}

void WatchAdScreenController::Show(Platform::Action<> shown, Platform::Action<> closed) {
  shownCallback = std::move(shown);
  closedCallback = std::move(closed);
  ShowThis(false);
}

void WatchAdScreenController::Hide() {
  windowsManager->HideWatchAdPopup();
}

void WatchAdScreenController::OnNoButtonClick() {
  closedCallback();
  soundsManager->PlayClick();
  windowsManager->HideWatchAdPopup();
}

// Yes goes on through the ad and no declines: each reaches its own
// continuation, and an ad closed before its reward declines too.
void WatchAdScreenController::OnYesButtonClick() {
  soundsManager->PlayClick();
  // The popup is gone before any ad shows.
  windowsManager->HideWatchAdPopup();
  adsManager->ShowRewardedAd(
      Platform::Bind(this, &WatchAdScreenController::ShowRewardedAdsCallback),
      Platform::Bind(this, &WatchAdScreenController::RewardedAdDeclinedCallback));
}

void WatchAdScreenController::ShowRewardedAdsCallback() {
  shownCallback();
}

void WatchAdScreenController::RewardedAdDeclinedCallback() {
  closedCallback();
}

}  // namespace Template_28::Ads
