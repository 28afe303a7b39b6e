#include "screens/universal_message_controller.h"

#include <algorithm>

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
  FitToText();
}

void UniversalMessageController::FitToText() {
  Platform::LayoutElement* area = currentView->messageArea;
  if (!area) return;
  const float height = currentView->MessageText()->PreferredHeight(currentView->messageWidth);
  area->preferredHeight =
      std::clamp(height, currentView->minMessageHeight,
                 std::max(currentView->minMessageHeight, currentView->maxMessageHeight));
  // Each message is read from its start.
  if (currentView->messageScroll) currentView->messageScroll->SetVerticalNormalizedPosition(1.0f);
}

void UniversalMessageController::OnYesButtonClick() {
  soundsManager->PlayClick();
  windowsManager->HideUniversalMessage();
}

}  // namespace Template_28::UI::UniversalMessage
