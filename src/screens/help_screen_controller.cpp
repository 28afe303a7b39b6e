#include "screens/help_screen_controller.h"

#include "navigation/screen_services.h"
#include "navigation/windows_manager.h"
#include "screens/help_screen_view.h"
#include "toolkit/ui.h"

namespace Template_28::UI::Help {

void HelpScreenController::Wake() {
  BaseScreenControllerWithClose::Wake();
  currentView = dynamic_cast<HelpScreenView*>(view);
}

void HelpScreenController::Subscribe() {
  BaseScreenControllerWithClose::Subscribe();
  if (currentView && currentView->PolicyBtn()) {
    listeners.Add(currentView->PolicyBtn()->onClick,
                  Platform::Bind(this, &HelpScreenController::OnPolicyButtonClick));
  }
}

void HelpScreenController::OnCloseEvent() {
  BaseScreenControllerWithClose::OnCloseEvent();
  windowsManager->HideInstructionScreen(true);
}

void HelpScreenController::OnPolicyButtonClick() {
  soundsManager->PlayClick();
  windowsManager->ShowPolicyScreen();
}

}  // namespace Template_28::UI::Help
