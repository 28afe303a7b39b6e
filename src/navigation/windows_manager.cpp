#include "navigation/windows_manager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ads/ads_manager.h"
#include "engine/injection.h"
#include "engine/log.h"
#include "navigation/base_screen_controller.h"
#include "navigation/screen_services.h"
#include "navigation/ui_page.h"
#include "navigation/ui_page_controller.h"
#include "navigation/windows_manager_view.h"
#include "platform/app_paths.h"
#include "platform/localization.h"
#include "toolkit/ui.h"

namespace Template_28::Core {

void WindowsManager::Inject(Platform::Injector& injector) {
  adsManager = injector.Resolve<Ads::AdsManager>();
  pageController = injector.Resolve<UIPageController>();
}

void WindowsManager::Wake() {
  view = GetComponent<WindowsManagerView>();
  if (!view || !view->privacyPolicyScreenController) return;
  auto scrolls = view->privacyPolicyScreenController->gameObject()
                     .GetComponentsInChildren<Platform::ScrollRect>(false);
  policyScrollRect = scrolls.empty() ? nullptr : scrolls.front();
}

void WindowsManager::Start() {
  if (!view || !view->menuScreenController) return;
  pageController->Show(view->menuScreenController->GetPage());
}

void WindowsManager::ShowMainScreen() {
  if (beforeMainScreen) {
    auto before = std::move(beforeMainScreen);
    beforeMainScreen = {};
    before();
  }
  view->menuScreenController->ShowThis(false);
}

void WindowsManager::HideMainScreen() {
  view->menuScreenController->HideThis({});
}

void WindowsManager::ShowModsScreen() {
  view->modSelectionScreemController->ShowThis(false);
}

void WindowsManager::HideModsScreen() {
  view->modSelectionScreemController->HideThis({});
}

void WindowsManager::ShowAppDescriptionScreen(int id) {
  auto& screens = view->appDescriptionScreens;
  BaseScreenController* screen = screens.Get(id);
  if (!screen) {
    Platform::Log::Error("Unknown description screen ID -> " + std::to_string(id));
    return;
  }
  screen->ShowThis(false);
  lastAppDescrScreen = screen;
  screens.Release(
      kKeptDescriptionScreens, [this](BaseScreenController& s) { return IsInUse(s); },
      [this](BaseScreenController& s) {
        if (UIPage* page = s.GetPage()) pageController->Forget(page);
      });
}

bool WindowsManager::IsInUse(BaseScreenController& screen) const {
  if (&screen == lastAppDescrScreen || screen.gameObject().activeSelf()) return true;
  UIPage* page = screen.GetPage();
  if (!page) return false;
  if (UIPageController::ActiveNow() == page) return true;
  // A page that would go back to it, shown now or later; a description shown
  // from another description's road is one of them too.
  auto returnsTo = [page](BaseScreenController* other) {
    UIPage* otherPage = other ? other->GetPage() : nullptr;
    return otherPage && otherPage != page && otherPage->hide == page;
  };
  const WindowsManagerView& v = *view;
  for (BaseScreenController* other :
       {v.menuScreenController, v.privacyPolicyScreenController, v.modSelectionScreemController,
        v.watchAdScreenController.get(), v.versionsPopupController.get(), v.helpScreenController,
        v.savingScreenController, v.installModScreenController.get(),
        v.installModResultScreenController.get(), v.universalMessageController.get(),
        v.languagePopupController.get()}) {
    if (returnsTo(other)) return true;
  }
  const auto existing = v.appDescriptionScreens.Existing();
  return std::any_of(existing.begin(), existing.end(), returnsTo);
}

void WindowsManager::HideAppDescriptionScreen() {
  pageController->Hide();
}

void WindowsManager::ShowInstallModScreen(int id) {
  adsManager->ShowBanner();
  if (lastAppDescrScreen) lastAppDescrScreen->HideThis({});
  view->installModScreenController.role().Initialize(id);
  view->installModScreenController->ShowThis(false);
}

void WindowsManager::HideInstallModScreen() {
  view->installModScreenController->HideThis({});
}

void WindowsManager::ShowInstallModResultScreen() {
  view->installModResultScreenController.role().DescribeAutomaticInstall();
  view->installModResultScreenController->ShowThis(false);
}

void WindowsManager::HideInstallModResultScreen() {
  view->installModResultScreenController->HideThis({});
}

void WindowsManager::ShowUniversalMessage(std::string localizedKey, std::vector<std::string> args) {
  const std::string text = Platform::FormatText(
      services().localization->GetLocalizedString("Translations", localizedKey), args);
  view->universalMessageController.role().SetMessage(text);
  view->universalMessageController->ShowDirectly();
}

void WindowsManager::HideUniversalMessage() {
  view->universalMessageController->HideThis({});
}

void WindowsManager::ShowPolicyScreen(Platform::Action<> callback) {
  if (policyScrollRect) policyScrollRect->SetVerticalNormalizedPosition(1.0f);
  onPolicyScreenClose = std::move(callback);
  view->privacyPolicyScreenController->ShowThis(false);
}

void WindowsManager::HidePolicyScreen(bool withCallback) {
  adsManager->ShowInterstitialAd(
      [this, withCallback] { engine().queue().Enqueue(AfterPolicyAdsJob(withCallback)); }, true);
}

Platform::Task WindowsManager::AfterPolicyAdsJob(bool withCallback) {
  if (withCallback) {
    // Called through a copy: the callback may itself store a new one.
    auto callback = onPolicyScreenClose;
    callback();
    onPolicyScreenClose = {};
  }
  view->privacyPolicyScreenController->GoBack();
  co_await Platform::WaitOneFrame{};
}

void WindowsManager::ShowInstructionScreen() {
  view->helpScreenController->ShowThis(false);
}

void WindowsManager::HideInstructionScreen(bool withAds) {
  if (!withAds) {
    GoAfterHelpScreen();
    return;
  }
  adsManager->ShowInterstitialAd(
      [this] {
        engine().queue().Enqueue(Platform::Bind(this, &WindowsManager::GoAfterHelpScreen));
      },
      true);
}

void WindowsManager::GoAfterHelpScreen() {
  BaseScreenController* help = view->helpScreenController;
  help->HideThis([help] { help->GoBack(); });
}

void WindowsManager::HidePrevious() {
  pageController->Hide();
}

void WindowsManager::ShowSavingPopup() {
  saving = true;
  StartTask(SavingAnswerJob(++savesStarted), "SavingAnswerJob");
  view->savingScreenController->ShowDirectly();
}

Platform::Task WindowsManager::SavingAnswerJob(int save) {
  co_await Platform::WaitForSeconds{kSavingAnswerSeconds};
  if (!saving || save != savesStarted) co_return;
  // A plugin that never reports would keep the user here for good.
  Platform::Log::Warning("The installer plugin did not answer within " +
                         std::to_string(static_cast<int>(kSavingAnswerSeconds)) +
                         " s; the save is given up");
  const std::string folder = services().paths ? services().paths->downloadsPath : std::string();
  FailSaving("saving_no_answer", {folder});
}

bool WindowsManager::EndSaving() {
  if (!saving) {
    Platform::Log::Warning("A saving report came after its save had ended; it is ignored");
    return false;
  }
  saving = false;
  return true;
}

void WindowsManager::FailSaving(const std::string& localizedKey, std::vector<std::string> args) {
  if (!EndSaving()) return;
  view->savingScreenController->HideThis({});
  ShowUniversalMessage(localizedKey, std::move(args));
}

void WindowsManager::ReturnToModsScreen() {
  UIPage* mods = view->modSelectionScreemController->GetPage();
  if (!mods || !mods->hide) {
    ShowMainScreen();
    ShowModsScreen();
    return;
  }
  mods->ShowPrevent();
}

bool WindowsManager::IsMainScreenPage(const UIPage* page) const {
  return page && view && view->menuScreenController &&
         view->menuScreenController->GetPage() == page;
}

bool WindowsManager::IsHelpScreenPage(const UIPage* page) const {
  return page && view && view->helpScreenController &&
         view->helpScreenController->GetPage() == page;
}

void WindowsManager::HideSavingPopup(SavingResult result, const std::string& savedFile,
                                     const std::string& folder) {
  if (!EndSaving()) return;
  view->savingScreenController->HideThis({});
  if (result != SavingResult::Successful) {
    ShowUniversalMessage("msg_save_failed");
    return;
  }
  view->installModResultScreenController.role().DescribeSavedFile(savedFile, folder);
  view->installModResultScreenController->ShowThis(false);
  ShowUniversalMessage("file_saved", {savedFile, folder});
}

void WindowsManager::ShowVersionsPopup(int id) {
  view->versionsPopupController.role().Show(id);
}

void WindowsManager::HideVersionsPopup() {
  adsManager->ShowInterstitialAd(
      [this] {
        engine().queue().Enqueue([this] {
          BaseScreenController* popup = view->versionsPopupController.get();
          popup->HideThis([popup] { popup->GoBack(); });
        });
      },
      true);
}

void WindowsManager::ShowWatchAdPopup(Platform::Action<> shownCallback,
                                      Platform::Action<> closedCallback) {
  view->watchAdScreenController.role().Show(std::move(shownCallback), std::move(closedCallback));
}

void WindowsManager::HideWatchAdPopup() {
  view->watchAdScreenController->GoBack();
}

void WindowsManager::ShowSettingsPopup() {
  view->languagePopupController->ShowThis(false);
  view->languagePopupController.role().UpdatePopup();
}

void WindowsManager::HideSettingsPopup() {
  view->languagePopupController->HideThis({});
}

}  // namespace Template_28::Core
