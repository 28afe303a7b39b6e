#include "screens/versions_popup_controller.h"

#include <string>

#include "navigation/screen_services.h"
#include "navigation/windows_manager.h"
#include "platform/localization.h"
#include "screens/versions_popup_view.h"
#include "toolkit/ui.h"

namespace Template_28::UI::Versions {

void VersionsPopupController::Wake() {
  BaseScreenControllerWithHeader::Wake();
  currentView = dynamic_cast<VersionsPopupView*>(view);
}

void VersionsPopupController::OnCloseEvent() {
  soundsManager->PlayClick();
  windowsManager->HideVersionsPopup();
}

void VersionsPopupController::Show(int id) {
  // Version texts are numbered from 1: mod id 0 reads "versions_1".
  const std::string key = "versions_" + std::to_string(id + 1);
  const std::string text = services().localization->GetLocalizedString("Translations", key);
  if (currentView && currentView->VersionsText()) currentView->VersionsText()->SetText(text);
  ShowThis(false);
}

}  // namespace Template_28::UI::Versions
