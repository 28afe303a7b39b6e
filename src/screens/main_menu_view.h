#pragma once

#include "navigation/base_screen_view.h"

namespace Platform {
class Button;
class Toggle;
}  // namespace Platform

namespace Template_28::UI::MainMenu {

// The home page: four buttons and the sound toggle.
class MainMenuView : public Core::BaseScreenView {
 public:
  Platform::Button* modsButton = nullptr;
  Platform::Button* instructionsButton = nullptr;
  Platform::Button* privacyButton = nullptr;
  Platform::Button* settingsButton = nullptr;
  // On = click sounds on.
  Platform::Toggle* soundsToggle = nullptr;

  Platform::Button* ModsButton() const { return modsButton; }
  Platform::Button* InstructionsButton() const { return instructionsButton; }
  Platform::Button* PrivacyButton() const { return privacyButton; }
  Platform::Button* SettingsButton() const { return settingsButton; }
  Platform::Toggle* SoundsToggle() const { return soundsToggle; }
};

}  // namespace Template_28::UI::MainMenu
