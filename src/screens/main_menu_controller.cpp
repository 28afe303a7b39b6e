#include "screens/main_menu_controller.h"

#include "core/sounds_manager.h"
#include "engine/injection.h"
#include "navigation/windows_manager.h"
#include "screens/main_menu_view.h"
#include "toolkit/ui.h"

namespace Template_28::UI::MainMenu {

void MainMenuController::Inject(Platform::Injector& injector) {
  BaseScreenController::Inject(injector);
  soundSettings = injector.Resolve<Core::SoundsManager>();
}

void MainMenuController::Wake() {
  BaseScreenController::Wake();
  currentView = dynamic_cast<MainMenuView*>(view);
  // Before Subscribe adds the listener, so showing the flag neither clicks
  // nor writes it.
  if (currentView && currentView->SoundsToggle()) {
    currentView->SoundsToggle()->SetIsOn(soundSettings->IsSoundOn());
  }
  if (currentView) currentView->ShowSoundState(soundSettings->IsSoundOn());
}

void MainMenuController::Subscribe() {
  BaseScreenController::Subscribe();
  if (!currentView) return;
  auto* v = currentView;
  if (v->ModsButton())
    listeners.Add(v->ModsButton()->onClick,
                  Platform::Bind(this, &MainMenuController::OnModsButtonClick));
  if (v->InstructionsButton())
    listeners.Add(v->InstructionsButton()->onClick,
                  Platform::Bind(this, &MainMenuController::OnInstructionsButtonClick));
  if (v->PrivacyButton())
    listeners.Add(v->PrivacyButton()->onClick,
                  Platform::Bind(this, &MainMenuController::OnPrivacyButtonClick));
  if (v->SettingsButton())
    listeners.Add(v->SettingsButton()->onClick,
                  Platform::Bind(this, &MainMenuController::OnSettingsButtonClick));
  if (v->SoundsToggle())
    listeners.Add(v->SoundsToggle()->onValueChanged,
                  Platform::Bind(this, &MainMenuController::OnSoundToggleValueChanged));
  if (v->SoundRowButton())
    listeners.Add(v->SoundRowButton()->onClick,
                  Platform::Bind(this, &MainMenuController::OnSoundRowClick));
}

void MainMenuController::OnModsButtonClick() {
  soundsManager->PlayClick();
  windowsManager->ShowModsScreen();
}

void MainMenuController::OnInstructionsButtonClick() {
  soundsManager->PlayClick();
  windowsManager->ShowInstructionScreen();
}

void MainMenuController::OnPrivacyButtonClick() {
  soundsManager->PlayClick();
  windowsManager->ShowPolicyScreen();
}

void MainMenuController::OnSettingsButtonClick() {
  soundsManager->PlayClick();
  windowsManager->ShowSettingsPopup();
}

void MainMenuController::OnSoundToggleValueChanged(bool isOn) {
  // The switch first: turning sound on is confirmed by the click, turning it
  // off is silent. Stored as the level the next start reads, so it stays.
  soundSettings->SwitchSound(isOn);
  if (currentView) currentView->ShowSoundState(isOn);
  soundsManager->PlayClick();
}

void MainMenuController::OnSoundRowClick() {
  if (!currentView || !currentView->SoundsToggle()) return;
  Platform::Toggle* toggle = currentView->SoundsToggle();
  toggle->SetIsOn(!toggle->isOn());
}

}  // namespace Template_28::UI::MainMenu
