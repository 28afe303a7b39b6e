#include "screens/loading_screen_controller.h"

#include "ads/ads_manager.h"
#include "engine/injection.h"
#include "engine/log.h"
#include "navigation/windows_manager.h"
#include "screens/loading_screen_view.h"
#include "toolkit/ui.h"

namespace Template_28::UI::Loading {

void LoadingScreenController::Inject(Platform::Injector& injector) {
  BaseScreenController::Inject(injector);
}

void LoadingScreenController::Wake() {
  BaseScreenController::Wake();
  currentView = dynamic_cast<LoadingScreenView*>(view);
}

void LoadingScreenController::Start() {
  BaseScreenController::Start();
  if (currentView && currentView->PreloaderOverlay())
    currentView->PreloaderOverlay()->SetActive(true);
  Loading();
}

void LoadingScreenController::OnDestroy() {
  BaseScreenController::OnDestroy();
  openAdListener.Clear();
}

void LoadingScreenController::Loading() {
  openAdListener.Add(adsManager->OnOpenAdLoadedOnStart,
                     Platform::Bind(this, &LoadingScreenController::OnOpenAdLoaded));
  StartLoading();
}

void LoadingScreenController::StartLoading() {
  targetTime = 2.0f * adsManager->PopupDelay();
  // On the global runner: the timer goes on whether or not this object is
  // active.
  timerJob = engine().tasks().Start(TimerTask(), nullptr, "loading timer");
}

void LoadingScreenController::OnOpenAdLoaded() {
  Platform::DeveloperLog::Warning("OPEN APP AD LOADED");
  adsManager->ShowAppOpenAd();
  openAdListener.Clear();
}

void LoadingScreenController::ToMainMenu() {
  openAdListener.Clear();
  windowsManager->ShowMainScreen();
  gameObject().SetActive(false);
  adsManager->ShowBanner();
}

Platform::Task LoadingScreenController::TimerTask() {
  co_await Platform::WaitForSeconds{1.0};
  if (currentView && currentView->PreloaderOverlay()) {
    currentView->PreloaderOverlay()->SetActive(false);
  }
  while (true) {
    if (currentTime >= targetTime) {
      loadinAnim.Kill();
      ToMainMenu();
      co_return;
    }
    currentTime += engine().time().deltaTime;
    if (currentView && currentView->ProgressImage()) {
      // Not clamped: the last frame may overshoot the full width a little.
      const float width = defaultWidth + (fullWidth - defaultWidth) * currentTime / targetTime;
      currentView->ProgressImage()->SetSizeWithCurrentAnchors(Platform::Axis::Horizontal, width);
    }
    co_await Platform::WaitOneFrame{};
  }
}

}  // namespace Template_28::UI::Loading
