#include "screens/privacy_screen_controller.h"

#include "navigation/screen_services.h"
#include "navigation/ui_page.h"
#include "navigation/windows_manager.h"
#include "screens/privacy_screen_view.h"
#include "toolkit/ui.h"

namespace Template_28::UI::Privacy {

void PrivacyScreenController::Wake() {
  BaseScreenControllerWithHeader::Wake();
  currentView = dynamic_cast<PrivacyScreenView*>(view);
}

void PrivacyScreenController::Subscribe() {
  BaseScreenControllerWithHeader::Subscribe();
  if (currentView && currentView->AcceptButton()) {
    listeners.Add(currentView->AcceptButton()->onClick,
                  Platform::Bind(this, &PrivacyScreenController::OnAcceptButtonClick));
  }
}

void PrivacyScreenController::ShowThis(bool withoutHide) {
  BaseScreenControllerWithHeader::ShowThis(withoutHide);
  UpdateLayout();
}

void PrivacyScreenController::UpdateLayout() {
  engine().tasks().Start(UpdateLayoutInternal(), nullptr, "privacy layout");
}

Platform::Task PrivacyScreenController::UpdateLayoutInternal() {
  if (!currentView) co_return;
  // Switching the fitter off and on at the end of the frame sizes the
  // content anew to its text.
  if (currentView->ContentFitter()) currentView->ContentFitter()->SetEnabled(false);
  co_await Platform::WaitForEndOfFrame{};
  if (currentView->ContentFitter()) currentView->ContentFitter()->SetEnabled(true);
  if (currentView->DescriptionScrollRect()) {
    currentView->DescriptionScrollRect()->SetVerticalNormalizedPosition(1.0f);
  }
}

void PrivacyScreenController::OnAcceptButtonClick() {
  Core::UIPage* page = GetPage();
  Core::UIPage* opener = page ? page->hide : nullptr;
  // Accepting leads to the main menu, as from the menu and the help screen
  // (which the menu opens); opened from elsewhere (the install screen the
  // user reached through a rewarded ad) it goes back there, as the close does.
  if (opener && !windowsManager->IsMainScreenPage(opener) &&
      !windowsManager->IsHelpScreenPage(opener)) {
    OnCloseEvent();
    return;
  }
  soundsManager->PlayClick();
  windowsManager->ShowMainScreen();
}

}  // namespace Template_28::UI::Privacy
