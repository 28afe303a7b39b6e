#include <gtest/gtest.h>

#include "screens/privacy_screen_controller.h"
#include "screens/privacy_screen_view.h"
#include "support/nav_fixture.h"

namespace Template_28::UI::Privacy {
namespace {

using Testing::NavFixture;

struct PrivacyScene {
  NavFixture app;
  Testing::ShellScreens shell;

  PrivacyScene() {
    shell = app.AddShellScreens();
    app.Load();
    app.Frames(2);
    app.windows.ShowMainScreen();
    app.Frames(1);
  }
  PrivacyScreenView& privacy() { return *shell.privacy.view; }
  float ScrollPosition() { return privacy().DescriptionScrollRect()->verticalNormalizedPosition(); }
};

TEST(PrivacyScreen, OpeningSizesTheTextAnewAndShowsItFromTheTop) {
  PrivacyScene scene;
  scene.app.windows.ShowPolicyScreen();
  scene.app.Frames(1);
  scene.privacy().DescriptionScrollRect()->SetVerticalNormalizedPosition(0.0f);
  scene.app.Frames(1);
  ASSERT_LT(scene.ScrollPosition(), 0.5f);
  scene.shell.privacy.controller->GoBack();

  scene.app.windows.ShowPolicyScreen();
  EXPECT_FALSE(scene.privacy().ContentFitter()->enabled()) << "off until the end of the frame";
  scene.app.Frames(1);
  EXPECT_TRUE(scene.privacy().ContentFitter()->enabled());
  EXPECT_FLOAT_EQ(scene.ScrollPosition(), 1.0f);
}

TEST(PrivacyScreen, ReturningThroughThePageStackDoesNotRefreshTheLayout) {
  PrivacyScene scene;
  scene.app.windows.ShowPolicyScreen();
  scene.app.Frames(1);
  scene.app.windows.ShowInstructionScreen();
  scene.shell.help.controller->GoBack();
  EXPECT_TRUE(scene.shell.privacy.active());
  EXPECT_TRUE(scene.privacy().ContentFitter()->enabled());
}

// Accepting returns to the screen that opened the policy: the main menu at
// once, as it always did; any other screen (the install screen reached
// through a rewarded ad, say) as the close goes back to it, through the
// interstitial request and the queue, on a later frame.
TEST(PrivacyScreen, AcceptReturnsToTheScreenThatOpenedIt) {
  for (const bool fromMainMenu : {true, false}) {
    SCOPED_TRACE(fromMainMenu ? "opened from the main menu" : "opened from the mod list");
    PrivacyScene scene;
    if (!fromMainMenu) scene.app.windows.ShowModsScreen();
    scene.app.windows.ShowPolicyScreen();
    scene.app.Frames(1);
    Platform::GameObject* opener =
        fromMainMenu ? scene.shell.mainMenu.object : scene.shell.mods.object;
    Core::UIPage* openerPage = fromMainMenu ? scene.shell.mainMenu.page : scene.shell.mods.page;

    scene.app.Tap(*scene.privacy().AcceptButton());
    EXPECT_EQ(scene.app.Clicks(), 1);
    EXPECT_EQ(scene.shell.privacy.active(), !fromMainMenu) << "the close's road waits a frame";
    scene.app.Frames(1);
    EXPECT_FALSE(scene.shell.privacy.active());
    EXPECT_TRUE(opener->activeSelf());
    EXPECT_EQ(Core::UIPageController::ActiveNow(), openerPage);
    EXPECT_EQ(scene.shell.mainMenu.active(), fromMainMenu);
  }
}

TEST(PrivacyScreen, CloseGoesBackToTheOpenerOnALaterFrame) {
  PrivacyScene scene;
  scene.app.windows.ShowModsScreen();
  scene.app.windows.ShowPolicyScreen();
  scene.app.Frames(1);
  scene.app.Tap(*scene.privacy().CloseButton());
  EXPECT_EQ(scene.app.Clicks(), 1);
  EXPECT_TRUE(scene.shell.privacy.active()) << "nothing navigates in the frame of the click";
  scene.app.Frames(1);
  EXPECT_FALSE(scene.shell.privacy.active());
  EXPECT_TRUE(scene.shell.mods.active());
}

}  // namespace
}  // namespace Template_28::UI::Privacy
