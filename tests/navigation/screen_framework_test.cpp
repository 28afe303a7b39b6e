#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "navigation/base_screen.h"
#include "navigation/base_screen_controller.h"
#include "navigation/base_screen_controller_with_close.h"
#include "navigation/base_screen_controller_with_header.h"
#include "navigation/base_screen_view.h"
#include "navigation/base_screen_view_with_close.h"
#include "navigation/base_screen_view_with_header.h"
#include "support/nav_fixture.h"

namespace Template_28::Core {
namespace {

using Testing::NavFixture;
using Testing::Screen;
using Testing::ScreenOptions;

// Records what the framework calls through its overridable slots.
class RecordingController : public BaseScreenControllerWithClose {
 public:
  std::vector<std::string> calls;
  std::vector<bool> startPassedAtEnable;

  void Enabled() override {
    startPassedAtEnable.push_back(IsStartPassed);
    BaseScreenControllerWithClose::Enabled();
  }
  void Subscribe() override { calls.push_back("Subscribe"); }
  void Unsubscribe() override { calls.push_back("Unsubscribe"); }
  void GoBack() override {
    calls.push_back("GoBack");
    BaseScreenControllerWithClose::GoBack();
  }
};

// Notes, in its update, whether a page was active then.
class ActiveDuringUpdate : public Platform::Component {
 public:
  Platform::GameObject* watched = nullptr;
  std::vector<bool> seen;
  void Update() override { seen.push_back(watched->activeSelf()); }
};

using PlainScreen = Screen<BaseScreenController, BaseScreenView>;
using CloseScreen = Screen<RecordingController, BaseScreenViewWithClose>;

// Home registers itself at start; Help (close button) and Popup hide
// themselves one frame later.
struct FrameworkScene {
  NavFixture app;
  PlainScreen home;
  CloseScreen help;
  PlainScreen popup;
  Platform::Button* close = nullptr;

  explicit FrameworkScene(bool withCloseButton = true) {
    home =
        app.AddScreen<BaseScreenController, BaseScreenView>("Home", {.deactivateIsStart = false});
    help = app.AddScreen<RecordingController, BaseScreenViewWithClose>("Help");
    popup = app.AddScreen<BaseScreenController, BaseScreenView>("Popup");
    if (withCloseButton) {
      close = &app.AddButton(*help.object, "closeButton");
      help.view->closeButton = close;
    }
    app.Load();
    app.Frames(2);
  }

  std::string History() const {
    std::string out;
    for (UIPage* page : app.history->Showed()) {
      if (!out.empty()) out += ' ';
      out += page->gameObject().name();
    }
    return out;
  }
};

TEST(ScreenFramework, SceneLoadEnablesBeforeStartThenPagesHideThemselves) {
  FrameworkScene scene;
  // Enabled at load (before start), disabled by the start rule.
  EXPECT_EQ(scene.help.controller->startPassedAtEnable, std::vector<bool>{false});
  EXPECT_EQ(scene.help.controller->calls, (std::vector<std::string>{"Subscribe", "Unsubscribe"}));
  EXPECT_TRUE(scene.home.active());
  EXPECT_FALSE(scene.help.active());
  EXPECT_EQ(scene.History(), "Home");

  scene.help.controller->ShowThis(false);
  EXPECT_EQ(scene.help.controller->startPassedAtEnable, (std::vector<bool>{false, true}));
  EXPECT_EQ(scene.help.controller->calls.back(), "Subscribe");
  EXPECT_EQ(scene.help.controller->GetPage(), scene.help.page);
}

TEST(ScreenFramework, CloseGoesBackAtTheEndOfALaterFrameNeverInsideTheClick) {
  FrameworkScene scene;
  auto& probe = scene.app.engine.CreateObject("Probe").AddComponent<ActiveDuringUpdate>();
  probe.watched = scene.help.object;
  scene.help.controller->ShowThis(false);
  scene.app.Frames(1);
  ASSERT_FALSE(scene.home.active());
  const int clicksBefore = scene.app.Clicks();

  // Through the pointer path: the frame that takes the tap runs in full.
  scene.app.Tap(*scene.close);
  EXPECT_EQ(scene.app.Clicks(), clicksBefore + 1) << "the click plays at once";
  EXPECT_TRUE(scene.help.active()) << "nothing navigates in the frame of the click";

  probe.seen.clear();
  scene.app.Frames(1);
  // Still active during that frame's update; gone by the end of it.
  EXPECT_EQ(probe.seen, std::vector<bool>{true});
  EXPECT_FALSE(scene.help.active());
  EXPECT_TRUE(scene.home.active());
  EXPECT_EQ(scene.History(), "Home Help Home");
  EXPECT_EQ(std::count(scene.help.controller->calls.begin(), scene.help.controller->calls.end(),
                       "GoBack"),
            1);
}

// Two taps before the first go-back has run queue two go-backs; the second
// finds the screen already left and leaves the screen now shown alone.
TEST(ScreenFramework, PressingCloseTwiceAsksTwiceButGoesBackOnce) {
  FrameworkScene scene;
  scene.help.controller->ShowThis(false);
  scene.app.Frames(1);
  const int clicksBefore = scene.app.Clicks();

  scene.app.Tap(*scene.close, 2);
  EXPECT_EQ(scene.app.Clicks(), clicksBefore + 2);
  scene.app.Frames(1);

  EXPECT_FALSE(scene.help.active());
  EXPECT_TRUE(scene.home.active());
  EXPECT_EQ(scene.History(), "Home Help Home");
  EXPECT_EQ(std::count(scene.help.controller->calls.begin(), scene.help.controller->calls.end(),
                       "GoBack"),
            2);
}

TEST(ScreenFramework, CloseListenersFollowThePageAndDisableDropsEveryRuntimeListener) {
  FrameworkScene scene;
  EXPECT_EQ(scene.close->onClick.RuntimeListenerCount(), 0u);

  scene.help.controller->ShowThis(false);
  EXPECT_EQ(scene.close->onClick.RuntimeListenerCount(), 1u);

  int other = 0;
  scene.close->onClick.AddListener([&other] { ++other; });
  scene.help.controller->HideThis({});
  EXPECT_EQ(scene.close->onClick.RuntimeListenerCount(), 0u);

  scene.help.controller->ShowThis(false);
  EXPECT_EQ(scene.close->onClick.RuntimeListenerCount(), 1u);
}

TEST(ScreenFramework, CloseViewWithoutCloseButtonStillShowsAndHides) {
  FrameworkScene scene(/*withCloseButton=*/false);
  scene.help.controller->ShowThis(false);
  EXPECT_TRUE(scene.help.active());
  scene.help.controller->GoBack();
  EXPECT_FALSE(scene.help.active());
  EXPECT_TRUE(scene.home.active());
}

TEST(ScreenFramework, HideThisWithCallbackOnlyCallsItAndWithoutOneOnlyDeactivates) {
  struct Case {
    const char* name;
    bool withCallback;
    bool activeAfter;
    int callbackRuns;
  };
  for (const Case& c :
       {Case{"with callback", true, true, 1}, Case{"without callback", false, false, 0}}) {
    SCOPED_TRACE(c.name);
    FrameworkScene scene;
    scene.help.controller->ShowThis(false);
    const std::string history = scene.History();
    UIPage* shownNow = UIPageController::ActiveNow();

    int runs = 0;
    scene.help.controller->HideThis(c.withCallback ? Platform::Action<>([&runs] { ++runs; })
                                                   : Platform::Action<>{});
    EXPECT_EQ(scene.help.active(), c.activeAfter);
    EXPECT_EQ(runs, c.callbackRuns);
    EXPECT_EQ(scene.History(), history);
    EXPECT_EQ(UIPageController::ActiveNow(), shownNow);
    EXPECT_FALSE(scene.home.active());
  }
}

TEST(ScreenFramework, ShowDirectlyOverlaysWithoutHistoryOrReturnTarget) {
  FrameworkScene scene;
  scene.help.controller->ShowThis(false);
  scene.popup.controller->ShowDirectly();

  EXPECT_TRUE(scene.popup.active());
  EXPECT_TRUE(scene.help.active());
  EXPECT_EQ(scene.close->onClick.RuntimeListenerCount(), 1u)
      << "the screen beneath keeps its handlers";
  EXPECT_EQ(scene.popup.page->hide, nullptr);
  EXPECT_EQ(scene.History(), "Home Help");
  EXPECT_EQ(UIPageController::ActiveNow(), scene.help.page);
}

TEST(ScreenFramework, ShowThisWithoutHideKeepsTheScreenBeneathActive) {
  FrameworkScene scene;
  scene.help.controller->ShowThis(true);
  EXPECT_TRUE(scene.home.active());
  EXPECT_TRUE(scene.help.active());
  EXPECT_EQ(scene.help.page->hide, scene.home.page);
}

TEST(ScreenFramework, HeaderBranchBehavesAsTheCloseBranch) {
  NavFixture app;
  auto home =
      app.AddScreen<BaseScreenController, BaseScreenView>("Home", {.deactivateIsStart = false});
  auto header = app.AddScreen<BaseScreenControllerWithHeader, BaseScreenViewWithHeader>("Header");
  auto& close = app.AddButton(*header.object, "closeButton");
  header.view->closeButton = &close;
  app.Load();
  app.Frames(2);

  header.controller->ShowThis(false);
  close.Click();
  app.Frames(1);
  EXPECT_FALSE(header.active());
  EXPECT_TRUE(home.active());
}

TEST(ScreenFramework, BaseScreenPlaysTheClickAndDropsRuntimeListenersWhenDestroyed) {
  NavFixture app;
  auto& object = app.engine.CreateObject("Old");
  auto& close = app.AddButton(app.engine.CreateObject("Controls"), "closeButton");
  auto& old = object.AddComponent<BaseScreen>();
  old.closeButton = &close;
  app.Load();
  app.Frames(1);

  const int before = app.Clicks();
  close.Click();
  EXPECT_EQ(app.Clicks(), before + 1);
  EXPECT_EQ(close.onClick.RuntimeListenerCount(), 1u);

  app.engine.Destroy(object);
  EXPECT_EQ(close.onClick.RuntimeListenerCount(), 0u);
}

// Listens to a button it is given, as every screen controller does.
class ButtonController : public BaseScreenController {
 public:
  Platform::Button* button = nullptr;
  int* presses = nullptr;
  void Subscribe() override {
    BaseScreenController::Subscribe();
    if (button) listeners.Add(button->onClick, Platform::Action<>([this] { ++*presses; }));
  }
};

TEST(ScreenFramework, AControllerListensWhileEnabledAndNotAtAllOnceDestroyed) {
  NavFixture app;
  app.AddScreen<BaseScreenController, BaseScreenView>("Home", {.deactivateIsStart = false});
  auto popup = app.AddScreen<ButtonController, BaseScreenView>("Popup");
  // Outside the screen, so the button outlives the controller.
  Platform::Button& button = app.AddButton(app.Canvas(), "outside");
  int presses = 0;
  popup.controller->button = &button;
  popup.controller->presses = &presses;
  app.Load();
  app.Frames(2);
  EXPECT_EQ(button.onClick.RuntimeListenerCount(), 0u) << "hidden at start";

  popup.controller->ShowThis(true);
  EXPECT_EQ(button.onClick.RuntimeListenerCount(), 1u);
  button.Click();
  EXPECT_EQ(presses, 1);
  popup.controller->HideThis({});
  button.Click();
  EXPECT_EQ(presses, 1) << "a hidden screen does not react";

  popup.controller->ShowThis(true);
  app.engine.Destroy(*popup.object);
  app.Frames(1);
  EXPECT_EQ(button.onClick.RuntimeListenerCount(), 0u);
  button.Click();
  EXPECT_EQ(presses, 1) << "a destroyed controller does not react";
}

// Banner calls reach the SDK only when the banner's state changes, so the
// recorded sequence is the banner's state over time.
TEST(ScreenFrameworkBanner, FollowsTheShownScreenThroughShowBackAndOverlays) {
  struct Case {
    const char* name;
    bool homeBanner;
    bool otherBanner;
    bool direct;  // the other screen lies over Home by ShowDirectly
    std::vector<std::string> afterShowHome, afterShowOther, afterBack;
  };
  const std::vector<Case> cases = {
      {"with banner to without and back",
       true,
       false,
       false,
       {"Show"},
       {"Show", "Hide"},
       {"Show", "Hide", "Show"}},
      {"without banner to with and back", false, true, false, {}, {"Show"}, {"Show", "Hide"}},
      {"both with banner", true, true, false, {"Show"}, {"Show"}, {"Show"}},
      {"overlay without banner keeps it", true, false, true, {"Show"}, {"Show"}, {"Show"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavFixture::Options options;
    options.fakeAds = true;
    NavFixture app(options);
    auto home = app.AddScreen<BaseScreenController, BaseScreenView>(
        "Home", {.withBanner = c.homeBanner, .deactivateIsStart = false});
    auto other =
        app.AddScreen<BaseScreenController, BaseScreenView>("Other", {.withBanner = c.otherBanner});
    app.Load();
    app.InitializeAds();
    app.Frames(2);

    home.controller->ShowThis(false);
    EXPECT_EQ(app.BannerCalls(), c.afterShowHome);
    if (c.direct) {
      other.controller->ShowDirectly();
    } else {
      other.controller->ShowThis(false);
    }
    EXPECT_EQ(app.BannerCalls(), c.afterShowOther);
    if (c.direct) {
      other.controller->HideThis({});
    } else {
      other.controller->GoBack();
    }
    EXPECT_EQ(app.BannerCalls(), c.afterBack);
    EXPECT_TRUE(home.active());
  }
}

TEST(ScreenFrameworkBanner, HideThisNeverTouchesTheBanner) {
  NavFixture::Options options;
  options.fakeAds = true;
  NavFixture app(options);
  auto home = app.AddScreen<BaseScreenController, BaseScreenView>(
      "Home", {.withBanner = true, .deactivateIsStart = false});
  auto other = app.AddScreen<BaseScreenController, BaseScreenView>("Other", {.withBanner = false});
  app.Load();
  app.InitializeAds();
  app.Frames(2);
  home.controller->ShowThis(false);
  other.controller->ShowThis(true);
  ASSERT_EQ(app.BannerCalls(), (std::vector<std::string>{"Show", "Hide"}));
  other.controller->HideThis({});
  EXPECT_TRUE(home.active());
  EXPECT_EQ(app.BannerCalls(), (std::vector<std::string>{"Show", "Hide"}));
}

TEST(ScreenFrameworkAds, EveryCloseAsksForAnInterstitialBeforeGoingBack) {
  for (int presses : {1, 2}) {
    SCOPED_TRACE(presses);
    NavFixture::Options options;
    options.fakeAds = true;
    NavFixture app(options);
    auto home =
        app.AddScreen<BaseScreenController, BaseScreenView>("Home", {.deactivateIsStart = false});
    auto help = app.AddScreen<RecordingController, BaseScreenViewWithClose>("Help");
    auto& close = app.AddButton(*help.object, "closeButton");
    help.view->closeButton = &close;
    app.Load();
    app.InitializeAds();
    app.Frames(2);
    // Past the minimum time between ads, and no ad loaded: each request
    // reaches the interstitial unit and continues at once.
    app.clock.ShiftWallClock(60);

    help.controller->ShowThis(false);
    for (int i = 0; i < presses; ++i) close.Click();
    EXPECT_EQ(app.InterstitialRequests(), presses);
    EXPECT_TRUE(help.active());
    app.Frames(1);
    EXPECT_EQ(std::count(help.controller->calls.begin(), help.controller->calls.end(), "GoBack"),
              presses);
    EXPECT_TRUE(home.active());
  }
}

}  // namespace
}  // namespace Template_28::Core
