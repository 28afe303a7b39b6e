#include <gtest/gtest.h>

#include "screens/help_screen_controller.h"
#include "screens/help_screen_view.h"
#include "support/nav_fixture.h"

namespace Template_28::UI::Help {
namespace {

using Testing::NavFixture;

struct HelpScene {
  NavFixture app;
  Testing::ShellScreens shell;

  explicit HelpScene(bool fakeAds = false) : app(Options(fakeAds)) {
    shell = app.AddShellScreens();
    app.Load();
    if (fakeAds) app.InitializeAds();
    app.Frames(2);
    app.windows.ShowMainScreen();
    app.windows.ShowInstructionScreen();
    app.Frames(1);
  }
  static NavFixture::Options Options(bool fakeAds) {
    NavFixture::Options options;
    options.fakeAds = fakeAds;
    return options;
  }
  HelpScreenView& help() { return *shell.help.view; }
};

TEST(HelpScreen, CloseEndsOnTheMainMenuOnALaterFrame) {
  HelpScene scene;
  scene.app.Tap(*scene.help().CloseButton());
  EXPECT_EQ(scene.app.Clicks(), 1);
  EXPECT_TRUE(scene.shell.help.active()) << "nothing navigates in the frame of the click";

  scene.app.Frames(1);
  EXPECT_FALSE(scene.shell.help.active());
  EXPECT_TRUE(scene.shell.mainMenu.active());
  EXPECT_EQ(Core::UIPageController::ActiveNow(), scene.shell.mainMenu.page);
  scene.app.Frames(2);
  EXPECT_TRUE(scene.shell.mainMenu.active());
  EXPECT_FALSE(scene.shell.help.active());
}

TEST(HelpScreen, CloseMakesTwoInterstitialRequestsAndStillEndsOnTheMainMenu) {
  HelpScene scene(/*fakeAds=*/true);
  // Past the minimum time between ads, with no ad loaded: both requests
  // reach the interstitial unit and continue at once.
  scene.app.clock.ShiftWallClock(60);
  const int before = scene.app.InterstitialRequests();

  scene.help().CloseButton()->Click();
  EXPECT_EQ(scene.app.InterstitialRequests(), before + 2);
  scene.app.Frames(2);
  EXPECT_TRUE(scene.shell.mainMenu.active());
  EXPECT_FALSE(scene.shell.help.active());
  EXPECT_EQ(Core::UIPageController::ActiveNow(), scene.shell.mainMenu.page);
}

TEST(HelpScreen, CloseWithAnAdShownStaysUntilTheAdClosesThenEndsOnTheMainMenu) {
  HelpScene scene(/*fakeAds=*/true);
  scene.app.clock.ShiftWallClock(60);
  scene.app.adSdk->SetReady(Testing::AdFormat::Interstitial, NavFixture::kInterstitialKey, true);

  scene.help().CloseButton()->Click();
  EXPECT_EQ(
      scene.app.adSdk->CountCalls(std::string("ShowInterstitial ") + NavFixture::kInterstitialKey),
      1)
      << "one ad for the two requests";
  scene.app.Frames(5);
  EXPECT_TRUE(scene.shell.help.active()) << "nothing navigates beneath the ad";
  EXPECT_FALSE(scene.shell.mainMenu.active());

  scene.app.adSdk->RaiseHidden(Testing::AdFormat::Interstitial, NavFixture::kInterstitialKey);
  EXPECT_TRUE(scene.shell.help.active()) << "the navigation is queued, not run in the callback";
  scene.app.Frames(2);
  EXPECT_TRUE(scene.shell.mainMenu.active());
  EXPECT_FALSE(scene.shell.help.active());
  EXPECT_EQ(Core::UIPageController::ActiveNow(), scene.shell.mainMenu.page);
  EXPECT_EQ(scene.app.ads.OwedContinuations(), 0);
  EXPECT_EQ(scene.app.ads.Continuations().settled, scene.app.ads.Continuations().accepted);
}

TEST(HelpScreen, PolicyButtonPlaysTheClickAndOpensPrivacyOverHelp) {
  HelpScene scene;
  scene.help().PolicyBtn()->Click();
  EXPECT_EQ(scene.app.Clicks(), 1);
  EXPECT_TRUE(scene.shell.privacy.active());
  EXPECT_FALSE(scene.shell.help.active());
  EXPECT_EQ(scene.shell.privacy.page->hide, scene.shell.help.page);
}

TEST(HelpScreen, PrivacyOpenedFromHelpAndAcceptedLeadsToTheMainMenu) {
  HelpScene scene;
  scene.help().PolicyBtn()->Click();
  scene.app.Frames(1);
  scene.shell.privacy.view->AcceptButton()->Click();
  EXPECT_EQ(scene.app.Clicks(), 2);
  EXPECT_TRUE(scene.shell.mainMenu.active());
  EXPECT_FALSE(scene.shell.privacy.active());
  EXPECT_FALSE(scene.shell.help.active());
}

TEST(HelpScreen, PolicyButtonIsListenedToOnlyWhileHelpIsShown) {
  HelpScene scene;
  EXPECT_EQ(scene.help().PolicyBtn()->onClick.RuntimeListenerCount(), 1u);
  EXPECT_EQ(scene.help().CloseButton()->onClick.RuntimeListenerCount(), 1u);
  scene.app.windows.HideInstructionScreen(false);
  EXPECT_EQ(scene.help().PolicyBtn()->onClick.RuntimeListenerCount(), 0u);
  EXPECT_EQ(scene.help().CloseButton()->onClick.RuntimeListenerCount(), 0u);
}

}  // namespace
}  // namespace Template_28::UI::Help
