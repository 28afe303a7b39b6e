#include "install/install_screen_base_controller.h"

#include "ads/ads_manager.h"
#include "install/install_screen_view_base.h"
#include "install/review_requester.h"
#include "navigation/screen_services.h"
#include "navigation/windows_manager.h"
#include "toolkit/ui.h"

namespace Template_28::UI::Install {

void InstallScreenBaseController::Wake() {
  BaseScreenController::Wake();
  currentView = dynamic_cast<InstallScreenViewBase*>(view);
}

void InstallScreenBaseController::OnDestroy() {
  BaseScreenController::OnDestroy();
  if (link_) link_->Close();
}

Platform::MainThreadLink& InstallScreenBaseController::MainThread() {
  if (!link_) link_ = Platform::MainThreadLink::Create(engine().queue());
  return *link_;
}

void InstallScreenBaseController::Subscribe() {
  BaseScreenController::Subscribe();
  if (!currentView) return;
  if (auto* button = currentView->BackButton()) {
    listeners.Add(button->onClick,
                  Platform::Bind(this, &InstallScreenBaseController::OnBackButtonClick));
  }
  if (auto* button = currentView->RateUsButton()) {
    listeners.Add(button->onClick,
                  Platform::Bind(this, &InstallScreenBaseController::OnRateUsButtonClick));
  }
}

void InstallScreenBaseController::OnBackButtonClick() {
  soundsManager->PlayClick();
  // Going back waits for the ad and then for the end of a later frame.
  adsManager->ShowInterstitialAd([this] { engine().queue().Enqueue(GoBackJob()); }, true);
}

void InstallScreenBaseController::OnRateUsButtonClick() {
  soundsManager->PlayClick();
  // Without a store to rate in the button still answers, with a message.
  auto link = MainThread().shared_from_this();
  ReviewRequester::RequestReview(services().storeReview, [this, link] {
    link->Post([this] { windowsManager->ShowUniversalMessage(kReviewUnavailableKey); });
  });
}

}  // namespace Template_28::UI::Install
