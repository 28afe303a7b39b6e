#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "catalogue/mod_images_so.h"
#include "engine/log.h"
#include "install/install_result_screen_view.h"
#include "install/install_screen_controller.h"
#include "install/install_screen_result_controller.h"
#include "install/install_screen_view.h"
#include "screens/app_description_screen_controller.h"
#include "screens/app_description_screen_view.h"
#include "screens/image_auto_fit.h"
#include "screens/settings_page_controller.h"
#include "screens/settings_page_view.h"
#include "screens/versions_popup_controller.h"
#include "screens/versions_popup_view.h"
#include "screens/watch_ad_screen_controller.h"
#include "screens/watch_ad_screen_view.h"
#include "support/nav_fixture.h"

namespace Template_28::Core {
namespace {

using Testing::NavFixture;
using Testing::Screen;
using Testing::ShellScreens;

using Description = Screen<UI::AppDescription::AppDescriptionScreenController,
                           UI::AppDescription::AppDescriptionScreenView>;

// The language popup, noting whether it was already the shown page when it
// was told to line up with the selected language.
class RecordingLanguagePopup : public UI::Settings::SettingsPageController {
 public:
  int updates = 0;
  bool shownWhenUpdated = false;
  // Its own start wants a scroll snap this scene does not build.
  void Start() override { BaseScreenControllerWithClose::Start(); }
  void UpdatePopup() override {
    ++updates;
    shownWhenUpdated = gameObject().activeSelf() && UIPageController::ActiveNow() == GetPage();
  }
};

// The shell plus two description screens, the install pair, the versions
// popup and the offer popup, with the main menu shown as the loading screen
// leaves it.
struct WindowsScene {
  NavFixture app;
  ShellScreens shell;
  std::vector<Description> descriptions;
  Screen<UI::Install::InstallScreenController, UI::Install::InstallScreenView> install;
  Screen<UI::Install::InstallScreenResultController, UI::Install::InstallResultScreenView> result;
  Screen<UI::Versions::VersionsPopupController, UI::Versions::VersionsPopupView> versions;
  Screen<Ads::WatchAdScreenController, Ads::WatchAdScreenView> watchAd;
  Screen<RecordingLanguagePopup, UI::Settings::SettingsPageView> language;
  ModImagesSO gallery{{ModImage{"gallery/one.png", 16, 9}, ModImage{"gallery/two.png", 16, 9}}};
  WindowsManager& wm = app.windows;

  static NavFixture::Options Options(bool fakeAds) {
    NavFixture::Options options;
    options.fakeAds = fakeAds;
    options.translations = {
        {"en", {{"file_saved", "File saved"}, {"versions_1", "1.20 and later"}}},
        {"de", {{"file_saved", "Datei gespeichert"}}},
    };
    return options;
  }

  explicit WindowsScene(bool fakeAds = false, bool descriptionBanner = true,
                        bool installBanner = true)
      : app(Options(fakeAds)) {
    shell = app.AddShellScreens();
    for (int id = 0; id < 2; ++id) descriptions.push_back(AddDescription(id, descriptionBanner));

    install = app.AddScreen<UI::Install::InstallScreenController, UI::Install::InstallScreenView>(
        "InstallScreen", {.withBanner = installBanner});
    result = app.AddScreen<UI::Install::InstallScreenResultController,
                           UI::Install::InstallResultScreenView>("InstallScreenResult");
    versions =
        app.AddScreen<UI::Versions::VersionsPopupController, UI::Versions::VersionsPopupView>(
            "VersionsPopup");
    versions.view->closeButton = &app.AddButton(*versions.object, "closeButton");
    auto& text = versions.object->CreateChild("versionsText");
    text.AddComponent<Platform::RectTransform>();
    versions.view->versionsText = &text.AddComponent<Platform::Label>();
    watchAd = app.AddScreen<Ads::WatchAdScreenController, Ads::WatchAdScreenView>("WatchAdScreen");
    watchAd.view->yesButton = &app.AddButton(*watchAd.object, "yesButton");
    watchAd.view->noButton = &app.AddButton(*watchAd.object, "noButton");
    language =
        app.AddScreen<RecordingLanguagePopup, UI::Settings::SettingsPageView>("SettingsPage");

    auto& view = app.windowsView;
    for (auto& d : descriptions) view.appDescriptionScreens.Add(d.controller);
    view.installModScreenController = install.controller;
    view.installModResultScreenController = result.controller;
    view.versionsPopupController = versions.controller;
    view.watchAdScreenController = watchAd.controller;
    view.languagePopupController = language.controller;

    app.Load();
    if (fakeAds) app.InitializeAds();
    app.Frames(2);
    wm.ShowMainScreen();
    app.Frames(1);
  }

  Description AddDescription(int id, bool withBanner) {
    auto d = app.AddScreen<UI::AppDescription::AppDescriptionScreenController,
                           UI::AppDescription::AppDescriptionScreenView>(
        "AppDescriptionScreen_" + std::to_string(id),
        {.withBanner = withBanner, .hideIsByEscape = true});
    auto& v = *d.view;
    v.modId = id;
    v.closeButton = &app.AddButton(*d.object, "closeButton");
    v.installButton = &app.AddButton(*d.object, "installButton");
    v.versionsButton = &app.AddButton(*d.object, "versionsButton");
    v.nextButton = &app.AddButton(*d.object, "nextButton");
    v.prevButton = &app.AddButton(*d.object, "prevButton");
    auto& image = d.object->CreateChild("currImage");
    image.AddComponent<Platform::RectTransform>();
    v.currImage = &image.AddComponent<Platform::Image>();
    image.AddComponent<UI::Utils::ImageAutoFit>();
    v.imagesData = &gallery;
    return d;
  }

  // Every screen object by name, for whole-scene comparisons.
  std::map<std::string, Platform::GameObject*> Objects() {
    std::map<std::string, Platform::GameObject*> all;
    for (Platform::GameObject* o :
         {shell.mainMenu.object, shell.mods.object, shell.help.object, shell.privacy.object,
          shell.saving.object, shell.message.object, install.object, result.object, versions.object,
          watchAd.object}) {
      all[o->name()] = o;
    }
    for (auto& d : descriptions) all[d.object->name()] = d.object;
    return all;
  }
  std::string Active() {
    std::string out;
    for (auto& [name, object] : Objects()) {
      if (!object->activeSelf()) continue;
      if (!out.empty()) out += ' ';
      out += name;
    }
    return out;
  }
  std::string History() const {
    std::string out;
    for (UIPage* page : app.history->Showed()) {
      if (!out.empty()) out += ' ';
      out += page->gameObject().name();
    }
    return out;
  }
  std::string ShownNow() const {
    UIPage* now = UIPageController::ActiveNow();
    return now ? now->gameObject().name() : "";
  }
};

TEST(WindowsManager, StartRegistersTheMainMenuAndWakeFindsThePolicyScrollView) {
  NavFixture app;
  ShellScreens shell = app.AddShellScreens();
  app.Load();
  EXPECT_EQ(app.windows.view, &app.windowsView);
  EXPECT_EQ(app.windows.policyScrollRect, shell.privacy.view->descriptionScrollRect);
  EXPECT_TRUE(app.history->Showed().empty());

  app.Frames(1);
  ASSERT_EQ(app.history->Showed().size(), 1u);
  EXPECT_EQ(app.history->Showed()[0], shell.mainMenu.page);
  EXPECT_EQ(UIPageController::ActiveNow(), shell.mainMenu.page);
}

TEST(WindowsManager, PolicyScrollViewIsNotTakenFromAnInactiveChild) {
  NavFixture app;
  ShellScreens shell = app.AddShellScreens();
  shell.privacy.view->descriptionScrollRect->gameObject().SetActive(false);
  app.Load();
  EXPECT_EQ(app.windows.policyScrollRect, nullptr);
}

TEST(WindowsManager, ShowAndHideOperationsMoveOnlyTheirScreens) {
  struct Case {
    const char* name;
    std::function<void(WindowsScene&)> act;
    std::string active;
  };
  const std::vector<Case> cases = {
      {"main menu is shown", [](WindowsScene&) {}, "MainMenu"},
      {"mods over main", [](WindowsScene& s) { s.wm.ShowModsScreen(); }, "ModSelectionScreen"},
      {"hide mods",
       [](WindowsScene& s) {
         s.wm.ShowModsScreen();
         s.wm.HideModsScreen();
       },
       ""},
      {"hide main", [](WindowsScene& s) { s.wm.HideMainScreen(); }, ""},
      {"help", [](WindowsScene& s) { s.wm.ShowInstructionScreen(); }, "HelpScreen"},
      {"result over main", [](WindowsScene& s) { s.wm.ShowInstallModResultScreen(); },
       "InstallScreenResult"},
      {"hide result",
       [](WindowsScene& s) {
         s.wm.ShowInstallModResultScreen();
         s.wm.HideInstallModResultScreen();
       },
       ""},
      {"saving popup lies over", [](WindowsScene& s) { s.wm.ShowSavingPopup(); },
       "MainMenu SavingScreen"},
      {"message then hide it",
       [](WindowsScene& s) {
         s.wm.ShowUniversalMessage("file_saved");
         s.wm.HideUniversalMessage();
       },
       "MainMenu"},
      {"hide install",
       [](WindowsScene& s) {
         s.wm.ShowInstallModScreen(-1);
         s.wm.HideInstallModScreen();
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowsScene scene;
    c.act(scene);
    EXPECT_EQ(scene.Active(), c.active);
  }
}

TEST(WindowsManager, UnknownDescriptionIdIsLoggedAndChangesNothing) {
  for (int id : {2, 3, -1}) {
    SCOPED_TRACE(id);
    WindowsScene scene;
    scene.wm.ShowModsScreen();
    scene.wm.ShowAppDescriptionScreen(0);
    scene.wm.ShowModsScreen();
    const std::string active = scene.Active();
    const std::string history = scene.History();

    Platform::LogCapture log;
    scene.wm.ShowAppDescriptionScreen(id);
    EXPECT_EQ(log.Count("Unknown description screen ID -> " + std::to_string(id)), 1);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, Platform::LogLevel::Error);
    EXPECT_EQ(scene.Active(), active);
    EXPECT_EQ(scene.History(), history);
    EXPECT_EQ(scene.wm.lastAppDescrScreen, scene.descriptions[0].controller);
  }
}

TEST(WindowsManager, InstallScreenReturnsToTheDescriptionItWasOpenedFrom) {
  WindowsScene scene;
  scene.wm.ShowModsScreen();
  scene.wm.ShowAppDescriptionScreen(1);
  EXPECT_EQ(scene.wm.lastAppDescrScreen, scene.descriptions[1].controller);

  scene.wm.ShowInstallModScreen(1);
  EXPECT_EQ(scene.Active(), "InstallScreen");
  EXPECT_EQ(scene.install.page->hide, scene.descriptions[1].page);
  EXPECT_EQ(scene.History(),
            "MainMenu MainMenu ModSelectionScreen AppDescriptionScreen_1 InstallScreen");

  scene.install.controller->GoBack();
  EXPECT_EQ(scene.Active(), "AppDescriptionScreen_1");
}

// The description shown last is hidden even when another page is the shown
// one: here the list lies over it without hiding it.
TEST(WindowsManager, InstallScreenHidesTheLastDescriptionEvenWhenItIsNotTheShownPage) {
  WindowsScene scene;
  scene.wm.ShowModsScreen();
  scene.wm.ShowAppDescriptionScreen(0);
  scene.shell.mods.controller->ShowThis(true);
  ASSERT_TRUE(scene.descriptions[0].active());
  ASSERT_EQ(UIPageController::ActiveNow(), scene.shell.mods.page);

  scene.wm.ShowInstallModScreen(0);
  EXPECT_FALSE(scene.descriptions[0].active());
  EXPECT_EQ(scene.install.page->hide, scene.shell.mods.page);
  EXPECT_EQ(scene.Active(), "InstallScreen");
}

TEST(WindowsManager, SettingsPopupIsShownBeforeItIsBroughtUpToDate) {
  WindowsScene scene;
  scene.wm.ShowSettingsPopup();
  EXPECT_EQ(scene.language.controller->updates, 1);
  EXPECT_TRUE(scene.language.controller->shownWhenUpdated);
  EXPECT_TRUE(scene.language.active());
}

TEST(WindowsManager, InstallScreenBeforeAnyDescriptionHidesOnlyTheShownScreen) {
  WindowsScene scene;
  scene.wm.ShowModsScreen();
  scene.wm.ShowInstallModScreen(-1);
  EXPECT_EQ(scene.wm.lastAppDescrScreen, nullptr);
  EXPECT_EQ(scene.Active(), "InstallScreen");
  EXPECT_EQ(scene.install.page->hide, scene.shell.mods.page);
}

TEST(WindowsManager, HideInstructionScreenGoesBackAtOnceWithoutAdsOrOnALaterFrameWithThem) {
  struct Case {
    bool withAds;
    const char* activeRightAfter;
  };
  for (const Case& c : {Case{false, "MainMenu"}, Case{true, "HelpScreen"}}) {
    SCOPED_TRACE(c.withAds);
    WindowsScene scene;
    scene.wm.ShowInstructionScreen();
    ASSERT_EQ(scene.Active(), "HelpScreen");

    scene.wm.HideInstructionScreen(c.withAds);
    EXPECT_EQ(scene.Active(), c.activeRightAfter);
    scene.app.Frames(1);
    EXPECT_EQ(scene.Active(), "MainMenu");
    EXPECT_EQ(scene.ShownNow(), "MainMenu");
  }
}

TEST(WindowsManager, PolicyCloseCallbackIsKeptUntilAClosedWithCallback) {
  // Each step: 'S' show with the counting callback, 's' show without one,
  // 'h' HidePolicyScreen(false), 'H' HidePolicyScreen(true); then two frames.
  struct Case {
    std::string steps;
    int calls;
  };
  const std::vector<Case> cases = {
      {"SH", 1}, {"Sh", 0}, {"ShH", 1}, {"SHH", 1}, {"SsH", 0}, {"H", 0}, {"SHSH", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    WindowsScene scene;
    int calls = 0;
    for (char step : c.steps) {
      switch (step) {
        case 'S':
          scene.wm.ShowPolicyScreen([&calls] { ++calls; });
          break;
        case 's':
          scene.wm.ShowPolicyScreen();
          break;
        case 'h':
          scene.wm.HidePolicyScreen(false);
          break;
        case 'H':
          scene.wm.HidePolicyScreen(true);
          break;
      }
      scene.app.Frames(2);
    }
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(scene.Active(), "MainMenu");
  }
}

TEST(WindowsManager, PolicyCloseGoesBackOnALaterFrameAfterTheCallback) {
  WindowsScene scene;
  bool privacyActiveInCallback = false;
  scene.wm.ShowPolicyScreen(
      [&] { privacyActiveInCallback = scene.shell.privacy.object->activeSelf(); });
  scene.wm.HidePolicyScreen(true);
  EXPECT_EQ(scene.Active(), "PrivacyScreen");
  scene.app.Frames(1);
  EXPECT_TRUE(privacyActiveInCallback);
  EXPECT_EQ(scene.Active(), "MainMenu");
}

TEST(WindowsManager, SavingPopupEndsOnTheResultScreenWithTheMessageOverIt) {
  WindowsScene scene;
  scene.wm.ShowModsScreen();
  scene.wm.ShowAppDescriptionScreen(0);
  scene.wm.ShowInstallModScreen(0);
  scene.wm.ShowSavingPopup();
  EXPECT_EQ(scene.Active(), "InstallScreen SavingScreen");
  const std::string historyBefore = scene.History();

  scene.wm.HideSavingPopup();
  EXPECT_EQ(scene.Active(), "InstallScreenResult UniversalMessage");
  EXPECT_EQ(scene.ShownNow(), "InstallScreenResult");
  EXPECT_EQ(scene.result.page->hide, scene.install.page);
  EXPECT_EQ(scene.History(), historyBefore + " InstallScreenResult");
  EXPECT_EQ(scene.shell.message.view->messageText->text(), "File saved");
}

TEST(WindowsManager, HidingTheNewestHistoryEntryTouchesNoPage) {
  for (auto hide : {&WindowsManager::HideAppDescriptionScreen, &WindowsManager::HidePrevious}) {
    WindowsScene scene;
    scene.wm.ShowModsScreen();
    scene.wm.ShowAppDescriptionScreen(0);
    ASSERT_EQ(scene.History(), "MainMenu MainMenu ModSelectionScreen AppDescriptionScreen_0");
    const std::string active = scene.Active();

    (scene.wm.*hide)();
    EXPECT_EQ(scene.History(), "MainMenu MainMenu ModSelectionScreen");
    EXPECT_EQ(scene.ShownNow(), "ModSelectionScreen");
    EXPECT_EQ(scene.Active(), active);
  }
}

TEST(WindowsManager, UniversalMessageLiesOverTheScreenInTheSelectedLanguage) {
  struct Case {
    const char* locale;
    const char* key;
    const char* text;
  };
  for (const Case& c :
       {Case{"en", "file_saved", "File saved"}, Case{"de", "file_saved", "Datei gespeichert"},
        Case{"en", "no_such_key", "no_such_key"}}) {
    SCOPED_TRACE(std::string(c.locale) + " " + c.key);
    WindowsScene scene;
    scene.app.localization->SetSelectedLocale(scene.app.Locale(c.locale));
    scene.wm.ShowModsScreen();
    const std::string history = scene.History();

    scene.wm.ShowUniversalMessage(c.key);
    EXPECT_EQ(scene.shell.message.view->messageText->text(), c.text);
    EXPECT_EQ(scene.Active(), "ModSelectionScreen UniversalMessage");
    EXPECT_EQ(scene.History(), history);
    EXPECT_EQ(scene.ShownNow(), "ModSelectionScreen");
  }
}

TEST(WindowsManager, VersionsPopupClosesThroughTheQueueBackToItsDescription) {
  WindowsScene scene;
  scene.wm.ShowModsScreen();
  scene.wm.ShowAppDescriptionScreen(0);
  scene.wm.ShowVersionsPopup(0);
  EXPECT_EQ(scene.Active(), "VersionsPopup");
  EXPECT_EQ(scene.versions.view->versionsText->text(), "1.20 and later");

  scene.wm.HideVersionsPopup();
  EXPECT_EQ(scene.Active(), "VersionsPopup") << "never inside the call";
  scene.app.Frames(1);
  EXPECT_EQ(scene.Active(), "AppDescriptionScreen_0");
  EXPECT_EQ(scene.ShownNow(), "AppDescriptionScreen_0");
}

TEST(WindowsManager, OfferPopupIsShownOverTheDescriptionAndGoesBackToIt) {
  WindowsScene scene;
  scene.wm.ShowModsScreen();
  scene.wm.ShowAppDescriptionScreen(1);
  int shown = 0;
  scene.wm.ShowWatchAdPopup([&shown] { ++shown; });
  EXPECT_EQ(scene.Active(), "WatchAdScreen");
  EXPECT_EQ(scene.watchAd.page->hide, scene.descriptions[1].page);

  scene.wm.HideWatchAdPopup();
  EXPECT_EQ(scene.Active(), "AppDescriptionScreen_1");
  EXPECT_EQ(shown, 0);
}

TEST(WindowsManagerAds, CloseOperationsAskForOneInterstitialEachAndOpeningOnlyShowsNone) {
  struct Case {
    const char* name;
    std::function<void(WindowsScene&)> open;
    std::function<void(WindowsScene&)> close;
    int requests;
    const char* activeAfter;
  };
  const std::vector<Case> cases = {
      {"help with ads", [](WindowsScene& s) { s.wm.ShowInstructionScreen(); },
       [](WindowsScene& s) { s.wm.HideInstructionScreen(true); }, 1, "MainMenu"},
      {"help without ads", [](WindowsScene& s) { s.wm.ShowInstructionScreen(); },
       [](WindowsScene& s) { s.wm.HideInstructionScreen(false); }, 0, "MainMenu"},
      {"privacy", [](WindowsScene& s) { s.wm.ShowPolicyScreen(); },
       [](WindowsScene& s) { s.wm.HidePolicyScreen(); }, 1, "MainMenu"},
      {"versions",
       [](WindowsScene& s) {
         s.wm.ShowModsScreen();
         s.wm.ShowAppDescriptionScreen(0);
         s.wm.ShowVersionsPopup(0);
       },
       [](WindowsScene& s) { s.wm.HideVersionsPopup(); }, 1, "AppDescriptionScreen_0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WindowsScene scene(/*fakeAds=*/true);
    scene.app.clock.ShiftWallClock(60);
    const int before = scene.app.InterstitialRequests();
    c.open(scene);
    EXPECT_EQ(scene.app.InterstitialRequests(), before);
    c.close(scene);
    EXPECT_EQ(scene.app.InterstitialRequests(), before + c.requests);
    scene.app.Frames(2);
    EXPECT_EQ(scene.Active(), c.activeAfter);
  }
}

TEST(WindowsManagerAds, InstallScreenTurnsTheBannerOnBeforeItsOwnSettingApplies) {
  WindowsScene scene(/*fakeAds=*/true, /*descriptionBanner=*/false, /*installBanner=*/false);
  scene.wm.ShowModsScreen();
  scene.wm.ShowAppDescriptionScreen(0);
  scene.app.adSdk->ClearCalls();

  scene.wm.ShowInstallModScreen(0);
  EXPECT_EQ(scene.app.BannerCalls(), (std::vector<std::string>{"Show", "Hide"}));
}

}  // namespace
}  // namespace Template_28::Core
