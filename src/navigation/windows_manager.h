#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "catalogue/saving_result.h"
#include "engine/action.h"
#include "engine/game_object.h"
#include "engine/tasks.h"

namespace Platform {
class Injector;
class ScrollRect;
}  // namespace Platform

namespace Template_28::Ads {
class AdsManager;
}  // namespace Template_28::Ads

namespace Template_28::Core {

class BaseScreenController;
class UIPage;
class UIPageController;
class WindowsManagerView;

// The one place from which screens and popups are opened and closed.
class WindowsManager : public Platform::Component {
 public:
  WindowsManagerView* view = nullptr;
  // The first scroll view on the privacy screen's object or its active
  // children, found at wake.
  Platform::ScrollRect* policyScrollRect = nullptr;
  // Stored by ShowPolicyScreen; run and cleared by a close with callback.
  Platform::Action<> onPolicyScreenClose;
  Ads::AdsManager* adsManager = nullptr;
  UIPageController* pageController = nullptr;
  // The description screen shown last; never cleared.
  BaseScreenController* lastAppDescrScreen = nullptr;
  // Run once, before the main menu is first shown: what it waits for (the
  // catalogue, when the scene was built before it was read).
  Platform::Action<> beforeMainScreen;
  // Description screens kept beyond those shown or in the page history, so
  // going back and forth between a few mods builds nothing again.
  static constexpr std::size_t kKeptDescriptionScreens = 3;

  void Inject(Platform::Injector& injector) override;
  void Wake() override;
  void Start() override;

  void ShowMainScreen();
  void HideMainScreen();
  void ShowModsScreen();
  void HideModsScreen();
  void ShowAppDescriptionScreen(int id);
  void HideAppDescriptionScreen();
  void ShowInstallModScreen(int id);
  void HideInstallModScreen();
  // With the wording of the automatic road: the game opens the add-on.
  void ShowInstallModResultScreen();
  void HideInstallModResultScreen();
  // The entry's "{0}", "{1}", ... take the arguments.
  void ShowUniversalMessage(std::string localizedKey, std::vector<std::string> args = {});
  void HideUniversalMessage();
  void ShowPolicyScreen(Platform::Action<> callback = {});
  void HidePolicyScreen(bool withCallback = false);
  void ShowInstructionScreen();
  void HideInstructionScreen(bool withAds = true);
  void HidePrevious();
  // The longest the saving popup waits for the end of its save; then the save
  // counts as failed, with "saving_no_answer" naming the download folder.
  static constexpr double kSavingAnswerSeconds = 60;
  void ShowSavingPopup();
  // The end of a manual save. Saved: the popup goes, the result screen tells
  // how to import the named file from its folder and "file_saved" names both.
  // Failed: the popup goes and "msg_save_failed" lies over the install
  // screen; nothing speaks of a file that is not there. A save already ended
  // (given up after kSavingAnswerSeconds, say) is not ended again: the late
  // report is logged and changes nothing.
  void HideSavingPopup(SavingResult result = SavingResult::Successful,
                       const std::string& savedFile = {}, const std::string& folder = {});
  // A failed save told by its own message instead of "msg_save_failed".
  void FailSaving(const std::string& localizedKey, std::vector<std::string> args = {});
  bool IsSaving() const { return saving; }
  // Back to the mod list the user chose the mod in, which keeps its own way
  // back (to the main menu); the mod list over the main menu when it was
  // never shown.
  void ReturnToModsScreen();
  // Whether a page is the main menu's.
  // Whether the page is the help screen's.
  bool IsHelpScreenPage(const UIPage* page) const;
  bool IsMainScreenPage(const UIPage* page) const;
  void ShowVersionsPopup(int id);
  void HideVersionsPopup();
  void ShowWatchAdPopup(Platform::Action<> shownCallback = {},
                        Platform::Action<> closedCallback = {});
  void HideWatchAdPopup();
  void ShowSettingsPopup();
  void HideSettingsPopup();

 private:
  Platform::Task AfterPolicyAdsJob(bool withCallback);
  void GoAfterHelpScreen();
  Platform::Task SavingAnswerJob(int save);
  // Ends the save in progress; false (and a log line) when there is none.
  bool EndSaving();
  // Whether a description screen is shown or the page history leads to it.
  bool IsInUse(BaseScreenController& screen) const;

  bool saving = false;
  int savesStarted = 0;
};

}  // namespace Template_28::Core
