#include "install/install_screen_result_controller.h"

#include "ads/ads_manager.h"
#include "install/install_result_screen_view.h"
#include "navigation/screen_services.h"
#include "navigation/windows_manager.h"
#include "toolkit/ui.h"

namespace Template_28::UI::Install {

void InstallScreenResultController::Wake() {
  InstallScreenBaseController::Wake();
  currentView = dynamic_cast<InstallResultScreenView*>(view);
}

void InstallScreenResultController::DescribeAutomaticInstall() {
  if (currentView && currentView->ResultText())
    currentView->ResultText()->SetKey(kAutomaticTextKey);
}

void InstallScreenResultController::DescribeSavedFile(const std::string& fileName,
                                                      const std::string& folder) {
  if (currentView && currentView->ResultText()) {
    currentView->ResultText()->SetKey(kSavedTextKey, {fileName, folder});
  }
}

void InstallScreenResultController::Subscribe() {
  InstallScreenBaseController::Subscribe();
  if (currentView && currentView->BackToModsButton()) {
    listeners.Add(currentView->BackToModsButton()->onClick,
                  Platform::Bind(this, &InstallScreenResultController::OnBackToModsButtonClick));
  }
}

void InstallScreenResultController::OnBackToModsButtonClick() {
  soundsManager->PlayClick();
  adsManager->ShowInterstitialAd([this] { engine().queue().Enqueue(BackToModsJob()); }, true);
}

Platform::Task InstallScreenResultController::BackToModsJob() {
  windowsManager->HideInstallModScreen();
  windowsManager->HideInstallModResultScreen();
  // To the list the mod was chosen in, as the button says.
  windowsManager->ReturnToModsScreen();
  adsManager->ShowBanner();
  co_return;
}

}  // namespace Template_28::UI::Install
