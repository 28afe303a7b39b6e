#include "screens/settings_page_controller.h"

#include <stdexcept>
#include <string>

#include "engine/log.h"
#include "navigation/screen_services.h"
#include "platform/settings_store.h"
#include "screens/settings_page_view.h"
#include "toolkit/ui.h"

namespace Template_28::UI::Settings {

namespace {
constexpr const char* kLocaleKey = "locale";
}

void SettingsPageController::Wake() {
  BaseScreenControllerWithClose::Wake();
  currentView = dynamic_cast<SettingsPageView*>(view);
}

void SettingsPageController::Start() {
  BaseScreenControllerWithClose::Start();
  availableLocales = &services().localization->AvailableLocales();
  Platform::ScrollSnap* snap = currentView ? currentView->ScrollSnap() : nullptr;
  if (!snap) throw std::logic_error("Language popup has no scroll snap");
  snap->GoToPanel(0);
  const int panels = snap->PanelCount();
  const int locales = static_cast<int>(availableLocales->size());
  if (panels != locales) {
    Platform::Log::Exception("Language scroll snap child count not equals lang codes count -> " +
                             std::to_string(panels) + " " + std::to_string(locales));
  }
}

void SettingsPageController::Subscribe() {
  BaseScreenControllerWithClose::Subscribe();
  if (currentView && currentView->ScrollSnap()) {
    listeners.Add(currentView->ScrollSnap()->OnPanelCentered,
                  Platform::Bind(this, &SettingsPageController::OnPanelCentered));
  }
}

void SettingsPageController::UpdatePopup() {
  // Until the start hook has taken the list there is nothing to line up with.
  if (!availableLocales) return;
  const Platform::Locale* selected = services().localization->SelectedLocale();
  Platform::ScrollSnap* snap = currentView->ScrollSnap();
  if (!snap) throw std::logic_error("Language popup has no scroll snap");
  for (std::size_t i = 0; i < availableLocales->size(); ++i) {
    if ((*availableLocales)[i] == selected) {
      snap->GoToPanel(static_cast<int>(i));
      currLocaleId = static_cast<int>(i);
      return;
    }
  }
  Platform::Log::Warning("Unknown lang code -> " + (selected ? selected->code : std::string()) +
                         "\nResetting to default");
  snap->GoToPanel(0);
  if (availableLocales->empty()) return;
  LangButtonClick(availableLocales->front());
  currLocaleId = 0;
}

void SettingsPageController::OnPanelCentered(int newPanelID, int /*oldPanelID*/) {
  if (!availableLocales) return;
  // A panel without a locale throws here and so selects nothing.
  LangButtonClick(availableLocales->at(static_cast<std::size_t>(newPanelID)));
}

void SettingsPageController::LangButtonClick(const Platform::Locale* locale) {
  soundsManager->PlayClick();
  Platform::Localization& localization = *services().localization;
  localization.SetSelectedLocale(locale);
  const Platform::Locale* selected = localization.SelectedLocale();
  services().settings->SetString(kLocaleKey, selected ? selected->code : std::string());
  services().settings->Flush();
}

}  // namespace Template_28::UI::Settings
