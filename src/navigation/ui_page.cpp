#include "navigation/ui_page.h"

#include "engine/injection.h"
#include "navigation/base_screen_view.h"
#include "navigation/ui_page_controller.h"

namespace Template_28::Core {

void UIPage::Inject(Platform::Injector& injector) {
  uiPageController = injector.Resolve<UIPageController>();
}

void UIPage::Start() {
  StartTask(StartJob(), "UIPage start");
}

Platform::Task UIPage::StartJob() {
  if (!deactivateIsStart) {
    uiPageController->Show(this);
    co_return;
  }
  // One frame later, so that every component on the page has run its start
  // hook before the page goes away.
  co_await Platform::WaitOneFrame{};
  Hide();
}

void UIPage::OnEnable() {
  if (auto* ui = Platform::UiSystem::Of(engine())) ui->HoldInputAfterScreenChange();
}

void UIPage::OnDisable() {
  if (auto* ui = Platform::UiSystem::Of(engine())) ui->HoldInputAfterScreenChange();
}

void UIPage::OnBackKey() {
  if (hideIsByEscape) Back();
}

void UIPage::OnDestroy() {
  UIPageController::ForgetPage(this);
}

void UIPage::Show() {
  gameObject().SetActive(true);
}

void UIPage::Hide() {
  gameObject().SetActive(false);
}

void UIPage::ShowThis(bool withoutHide) {
  ShowThisInternal(UIPageController::ActiveNow(), withoutHide);
}

void UIPage::ShowThisInternal(UIPage* page, bool withoutHide) {
  UIPage* previous = page;
  uiPageController->Show(this);
  if (previous && previous != this) {
    if (!withoutHide) previous->Hide();
    hide = previous;
  }
  Show();
}

void UIPage::Back() {
  if (!hide || !IsShown()) return;
  Hide();
  hide->ShowPrevent();
}

void UIPage::ShowPrevent() {
  returning_ = true;
  Show();
  returning_ = false;
  if (auto* screenView = GetComponent<BaseScreenView>()) screenView->CheckBanner();
  uiPageController->Show(this);
}

}  // namespace Template_28::Core
