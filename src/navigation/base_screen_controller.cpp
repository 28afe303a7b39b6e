#include "navigation/base_screen_controller.h"

#include "ads/ads_manager.h"
#include "engine/injection.h"
#include "navigation/base_screen_view.h"
#include "navigation/screen_services.h"
#include "navigation/windows_manager.h"

namespace Template_28::Core {

void BaseScreenController::Inject(Platform::Injector& injector) {
  windowsManager = injector.Resolve<WindowsManager>();
  soundsManager = injector.Resolve<ClickSound>();
  adsManager = injector.Resolve<Ads::AdsManager>();
}

void BaseScreenController::Wake() {
  view = GetComponent<BaseScreenView>();
}

void BaseScreenController::Start() {
  IsStartPassed = true;
}

void BaseScreenController::OnDestroy() {
  listeners.Clear();
}

void BaseScreenController::Enabled() {
  Subscribe();
}

void BaseScreenController::Disabled() {
  Unsubscribe();
  listeners.Clear();
}

void BaseScreenController::Subscribe() {}

void BaseScreenController::Unsubscribe() {}

void BaseScreenController::ShowThis(bool withoutHide) {
  view->Show(withoutHide);
}

void BaseScreenController::ShowDirectly() {
  view->ShowDirectly();
}

void BaseScreenController::GoBack() {
  view->GoBack();
}

void BaseScreenController::HideThis(Platform::Action<> onReady) {
  view->Hide(onReady);
}

UIPage* BaseScreenController::GetPage() {
  return view->Page();
}

Platform::Task BaseScreenController::GoBackJob() {
  co_await Platform::WaitForEndOfFrame{};
  GoBack();
}

void BaseScreenController::OnEnable() {
  Enabled();
}

void BaseScreenController::OnDisable() {
  Disabled();
}

}  // namespace Template_28::Core
