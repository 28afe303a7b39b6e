#include "install/install_screen_result_controller.h"

#include <string>
#include <utility>
#include <vector>

#include "ads/ads_manager.h"
#include "engine/log.h"
#include "install/install_result_screen_view.h"
#include "navigation/screen_services.h"
#include "navigation/windows_manager.h"
#include "platform/localization.h"
#include "platform/url_opener.h"
#include "toolkit/ui.h"

namespace Template_28::UI::Install {
namespace {

std::string Lines(const std::vector<std::string>& items) {
  std::string out;
  for (const auto& item : items) out += (out.empty() ? "" : "\n") + item;
  return out;
}

// Names of things the add-on reader could not place come from the archive;
// they are shown as text, never as markup.
std::string Plain(std::string text) {
  std::erase_if(text, [](char c) { return c == '<' || c == '>'; });
  return text;
}

std::string Localized(const Platform::Localization* localization, const char* key) {
  return localization ? localization->GetLocalizedString("Translations", key) : key;
}

}  // namespace

void InstallScreenResultController::Wake() {
  InstallScreenBaseController::Wake();
  currentView = dynamic_cast<InstallResultScreenView*>(view);
}

const char* InstallScreenResultController::KindKey(Platform::PackKind kind) {
  switch (kind) {
    case Platform::PackKind::Behavior:
      return "result_kind_behavior";
    case Platform::PackKind::Resources:
      return "result_kind_resources";
    case Platform::PackKind::Skins:
      return "result_kind_skins";
    case Platform::PackKind::World:
      return "result_kind_world";
    case Platform::PackKind::WorldTemplate:
      return "result_kind_template";
  }
  return "result_kind_behavior";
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
  gameFolderResult.reset();
  SetTexts(kTitleKey, kPendingTextKey, {}, "");
}

void InstallScreenResultController::DescribeAutomaticOutcome(
    const Platform::FileOpenResult& result) {
  using Outcome = Platform::FileOpenResult::Outcome;
  using Road = Platform::FileOpenResult::Road;
  gameFolderResult.reset();
  switch (result.outcome) {
    case Outcome::Installed:
    case Outcome::AlreadyInstalled:
      gameFolderResult = result;
      DescribeGameFolder();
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
      // Every install into the game's folder reports what it placed.
      gameFolderResult = result;
      DescribeGameFolder();
      return;
  }
}

void InstallScreenResultController::DescribeGameFolder() {
  if (!gameFolderResult) return;
  const Platform::FileOpenResult& result = *gameFolderResult;
  const Platform::Localization* localization = services().localization;
  std::vector<std::string> placed;
  for (const auto& pack : result.placed) {
    placed.push_back(pack.name + " (" + Localized(localization, KindKey(pack.kind)) + ")");
  }
  std::vector<std::string> notPlaced;
  for (const auto& item : result.notPlaced) notPlaced.push_back(Plain(item));
  // What else the user should know, each in a paragraph of its own.
  std::string more;
  auto addParagraph = [&](const char* key, const std::vector<std::string>& items) {
    if (items.empty()) return;
    more += "\n\n" + Platform::FormatText(Localized(localization, key), {Lines(items)});
  };
  if (placed.empty()) {
    addParagraph(kNotPlacedTextKey, notPlaced);
    SetTexts(kInstalledTitleKey, kAlreadyInstalledTextKey,
             {Lines(result.kept), result.folder, more}, result.folder);
    return;
  }
  addParagraph(kGameFolderKeptTextKey, result.kept);
  addParagraph(kNotPlacedTextKey, notPlaced);
  SetTexts(kInstalledTitleKey, kGameFolderTextKey, {Lines(placed), result.folder, more},
           result.folder);
}

void InstallScreenResultController::OnLanguageChanged() {
  DescribeGameFolder();
}

void InstallScreenResultController::DescribeSavedFile(const std::string& fileName,
                                                      const std::string& folder) {
  gameFolderResult.reset();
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
  // The kinds are words of the language shown, made into the text's
  // arguments: a change of language words them again.
  if (Platform::Localization* localization = services().localization) {
    listeners.Add(localization->SelectedLocaleChanged,
                  Platform::Bind(this, &InstallScreenResultController::OnLanguageChanged));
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
