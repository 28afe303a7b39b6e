#include "screens/universal_message_controller.h"

#include "navigation/screen_services.h"
#include "navigation/windows_manager.h"
#include "screens/universal_message_view.h"
#include "toolkit/ui.h"

namespace Template_28::UI::UniversalMessage {

void UniversalMessageController::Wake() {
  BaseScreenController::Wake();
  currentView = dynamic_cast<UniversalMessageView*>(view);
}

void UniversalMessageController::Subscribe() {
  BaseScreenController::Subscribe();
  if (currentView && currentView->YesButton()) {
    listeners.Add(currentView->YesButton()->onClick,
                  Platform::Bind(this, &UniversalMessageController::OnYesButtonClick));
  }
}

void UniversalMessageController::SetMessage(std::string text) {
  currentView->MessageText()->SetText(std::move(text));
}

void UniversalMessageController::OnYesButtonClick() {
  soundsManager->PlayClick();
  windowsManager->HideUniversalMessage();
}

}  // namespace Template_28::UI::UniversalMessage
