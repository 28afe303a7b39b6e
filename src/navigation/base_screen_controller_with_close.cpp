#include "navigation/base_screen_controller_with_close.h"

#include "ads/ads_manager.h"
#include "navigation/base_screen_view_with_close.h"
#include "navigation/screen_services.h"
#include "toolkit/ui.h"

namespace Template_28::Core {

void BaseScreenControllerWithClose::Wake() {
  BaseScreenController::Wake();
  currentView = dynamic_cast<BaseScreenViewWithClose*>(view);
}

void BaseScreenControllerWithClose::Enabled() {
  BaseScreenController::Enabled();
  if (currentView && currentView->CloseButton()) {
    currentView->CloseButton()->onClick.AddListener(
        Platform::Bind(this, &BaseScreenControllerWithClose::OnCloseEvent));
  }
}

void BaseScreenControllerWithClose::Disabled() {
  // Every run-time listener of the close button goes, not only this one.
  if (currentView && currentView->CloseButton()) {
    currentView->CloseButton()->onClick.RemoveAllListeners();
  }
  BaseScreenController::Disabled();
}

void BaseScreenControllerWithClose::OnCloseEvent() {
  soundsManager->PlayClick();
  // The navigation never runs inside the click or the ad callback: it is
  // queued for the main thread and happens at the end of a later frame.
  adsManager->ShowInterstitialAd([this] { engine().queue().Enqueue(GoBackJob()); }, true);
}

}  // namespace Template_28::Core
