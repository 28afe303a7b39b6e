#pragma once

#include <vector>

#include "navigation/base_screen_controller_with_close.h"
#include "navigation/screen_roles.h"
#include "platform/localization.h"

namespace Template_28::UI::Settings {

class SettingsPageView;

// The language popup: the locale whose panel comes to rest in the centre of
// the snapping view becomes the app's language and is stored.
class SettingsPageController : public Core::BaseScreenControllerWithClose,
                               public Core::LanguageScreenRole {
 public:
  void Wake() override;
  void Start() override;
  void Subscribe() override;

  // Moves the view to the selected locale's panel, or resets an unknown
  // selection to the first locale.
  void UpdatePopup() override;

 private:
  void OnPanelCentered(int newPanelID, int oldPanelID);
  void LangButtonClick(const Platform::Locale* locale);

  SettingsPageView* currentView = nullptr;
  // The service's own list, taken at start.
  const std::vector<const Platform::Locale*>* availableLocales = nullptr;
  int currLocaleId = 0;
};

}  // namespace Template_28::UI::Settings
