#pragma once

#include "navigation/base_screen_controller.h"

namespace Template_28::Core {
class SoundsManager;
}

namespace Template_28::UI::MainMenu {

class MainMenuView;

class MainMenuController : public Core::BaseScreenController {
 public:
  void Inject(Platform::Injector& injector) override;
  void Wake() override;
  void Subscribe() override;

  void OnModsButtonClick();
  void OnInstructionsButtonClick();
  void OnPrivacyButtonClick();
  void OnSettingsButtonClick();
  void OnSoundToggleValueChanged(bool isOn);
  // A tap anywhere on the sound row flips the toggle, as a tap on it would.
  void OnSoundRowClick();

 private:
  MainMenuView* currentView = nullptr;
  // The sound switch, beyond the click every screen has.
  Core::SoundsManager* soundSettings = nullptr;
};

}  // namespace Template_28::UI::MainMenu
