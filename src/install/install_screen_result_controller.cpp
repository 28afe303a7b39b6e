#include "install/install_screen_result_controller.h"

#include <utility>

#include "ads/ads_manager.h"
#include "engine/log.h"
#include "install/install_result_screen_view.h"
#include "navigation/screen_services.h"
#include "navigation/windows_manager.h"
#include "platform/url_opener.h"
#include "toolkit/ui.h"

namespace Template_28::UI::Install {
namespace {

std::string Lines(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : "\n") + item;
  return out;
}

}  // namespace

void InstallScreenResultController::Wake() {
  InstallScreenBaseController::Wake();
  currentView = dynamic_cast<InstallResultScreenView*>(view);
}

void InstallScreenResultController::SetTexts(const char* titleKey, const char* textKey,
                                             std::vector<std::string> args, std::string folder) {
  folderToOpen = std::move(folder);
  if (!currentView) return;
  if (currentView->ResultTitle()) currentView->ResultTitle()->SetKey(titleKey);
  if (currentView->ResultText()) currentView->ResultText()->SetKey(textKey, std::move(args));
  if (currentView->OpenFolderButton()) {
    currentView->OpenFolderButton()->gameObject().SetActive(!folderToOpen.empty());
  }
}

void InstallScreenResultController::DescribeAutomaticInstall() {
  SetTexts(kTitleKey, kPendingTextKey, {}, "");
}

void InstallScreenResultController::DescribeAutomaticOutcome(
    const Platform::FileOpenResult& result) {
  using Outcome = Platform::FileOpenResult::Outcome;
  using Road = Platform::FileOpenResult::Road;
  switch (result.outcome) {
    case Outcome::Installed:
      DescribeGameFolderInstall(result.installed, result.kept, result.folder);
      return;
    case Outcome::AlreadyInstalled:
      SetTexts(kInstalledTitleKey, kAlreadyInstalledTextKey, {Lines(result.kept), result.folder},
               result.folder);
      return;
    case Outcome::Refused:
    case Outcome::Failed:
      // The install screen takes the user back and says why.
      return;
    case Outcome::HandedOn:
      break;
  }
  switch (result.road) {
    case Road::Launcher:
      SetTexts(kTitleKey, kLauncherTextKey, {result.program}, "");
      return;
    case Road::DesktopOpener:
      SetTexts(kTitleKey, kDesktopOpenerTextKey, {result.program}, "");
      return;
    case Road::Command:
      SetTexts(kTitleKey, kCommandTextKey, {result.program}, "");
      return;
    case Road::GameFolder:
      DescribeGameFolderInstall(result.installed, result.kept, result.folder);
      return;
  }
}

void InstallScreenResultController::DescribeGameFolderInstall(
    const std::vector<std::string>& installed, const std::vector<std::string>& kept,
    const std::string& folder) {
  if (kept.empty()) {
    SetTexts(kInstalledTitleKey, kGameFolderTextKey, {Lines(installed), folder}, folder);
  } else {
    SetTexts(kInstalledTitleKey, kGameFolderKeptTextKey, {Lines(installed), folder, Lines(kept)},
             folder);
  }
}

void InstallScreenResultController::DescribeSavedFile(const std::string& fileName,
                                                      const std::string& folder) {
  SetTexts(kTitleKey, kSavedTextKey, {fileName, folder}, folder);
}

void InstallScreenResultController::Subscribe() {
  InstallScreenBaseController::Subscribe();
  if (!currentView) return;
  if (currentView->BackToModsButton()) {
    listeners.Add(currentView->BackToModsButton()->onClick,
                  Platform::Bind(this, &InstallScreenResultController::OnBackToModsButtonClick));
  }
  if (currentView->OpenFolderButton()) {
    listeners.Add(currentView->OpenFolderButton()->onClick,
                  Platform::Bind(this, &InstallScreenResultController::OnOpenFolderButtonClick));
  }
}

void InstallScreenResultController::OnBackToModsButtonClick() {
  soundsManager->PlayClick();
  adsManager->ShowInterstitialAd([this] { engine().queue().Enqueue(BackToModsJob()); }, true);
}

void InstallScreenResultController::OnOpenFolderButtonClick() {
  soundsManager->PlayClick();
  if (folderToOpen.empty()) return;
  Platform::UrlOpener* opener = services().urlOpener;
  if (!opener) {
    Platform::Log::Warning("No way to open the folder " + Platform::Printable(folderToOpen));
    return;
  }
  opener->OpenFolder(folderToOpen);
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
