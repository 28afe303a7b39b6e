#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/log.h"
#include "screens/loading_screen_controller.h"
#include "screens/loading_screen_view.h"
#include "support/nav_fixture.h"

namespace Template_28::UI::Loading {
namespace {

using Testing::NavFixture;
using Testing::Screen;

constexpr float kStartWidth = 20.0f;
constexpr float kHeight = 44.0f;

// The loading screen over the shell, as the app starts: its page stays
// active at start, its overlay starts hidden, its fill has the scene's size.
struct LoadingScene {
  NavFixture app;
  Testing::ShellScreens shell;
  Screen<LoadingScreenController, LoadingScreenView> loading;
  Platform::GameObject* overlay = nullptr;
  Platform::RectTransform* fill = nullptr;

  explicit LoadingScene(float popupDelay = 3.0f, bool fakeAds = false) : app(Options(fakeAds)) {
    app.ads.popupDelay = popupDelay;
    shell = app.AddShellScreens();
    loading = app.AddScreen<LoadingScreenController, LoadingScreenView>(
        "LoadingScreen", {.withBanner = false, .deactivateIsStart = false});
    overlay = &loading.object->CreateChild("preloaderOverlay");
    overlay->SetActive(false);
    auto& bar = loading.object->CreateChild("progressImage");
    fill = &bar.AddComponent<Platform::RectTransform>();
    fill->anchorMin = fill->anchorMax = {0, 0.5f};
    fill->pivot = {0, 0.5f};
    fill->sizeDelta = {kStartWidth, kHeight};
    loading.view->preloaderOverlay = overlay;
    loading.view->progressImage = fill;
    app.Load();
  }

  static NavFixture::Options Options(bool fakeAds) {
    NavFixture::Options options;
    options.fakeAds = fakeAds;
    return options;
  }

  double Now() const { return app.engine.time().time; }

  // Runs frames until the loading screen has gone, at most `limit` seconds.
  double RunUntilDone(double limit, std::vector<float>* widths = nullptr) {
    while (loading.active() && Now() < limit) {
      app.Frames(1);
      if (widths) widths->push_back(fill->sizeDelta.x);
    }
    return Now();
  }
};

TEST(LoadingScreen, LastsOneSecondPlusTwicePopupDelay) {
  struct Case {
    float popupDelay;
    double expectedEnd;
    bool fillMoves;
  };
  const double frame = NavFixture::kFrame;
  for (const Case& c : {Case{3.0f, 7.0, true}, Case{1.0f, 3.0, true}, Case{0.0f, 1.0, false},
                        Case{-2.0f, 1.0, false}}) {
    SCOPED_TRACE(c.popupDelay);
    LoadingScene scene(c.popupDelay);
    std::vector<float> widths;
    const double end = scene.RunUntilDone(20.0, &widths);

    EXPECT_EQ(scene.loading.controller->TargetTime(), 2.0f * c.popupDelay);
    EXPECT_GE(end, c.expectedEnd - frame);
    EXPECT_LE(end, c.expectedEnd + 3 * frame);
    const bool moved =
        std::any_of(widths.begin(), widths.end(), [](float w) { return w != kStartWidth; });
    EXPECT_EQ(moved, c.fillMoves);
  }
}

TEST(LoadingScreen, FillsFromTwentyTowardsFullWidthDuringTheLastPartKeepingItsHeight) {
  LoadingScene scene;
  std::vector<std::pair<double, float>> samples;
  while (scene.loading.active() && scene.Now() < 20.0) {
    scene.app.Frames(1);
    samples.emplace_back(scene.Now(), scene.fill->sizeDelta.x);
  }

  float previous = kStartWidth;
  for (auto [time, width] : samples) {
    if (time < 1.0) {
      EXPECT_EQ(width, kStartWidth) << "at " << time;
    }
    EXPECT_GE(width, previous) << "at " << time;
    previous = width;
  }
  // Halfway through the filling part (1 s + 3 s) the bar is about half full.
  for (auto [time, width] : samples) {
    if (std::abs(time - 4.0) < NavFixture::kFrame / 2) {
      EXPECT_NEAR(width, 20 + 657 * 0.5f, 4.0f);
    }
  }
  // The last width reaches the full width and may pass it by one frame's step.
  EXPECT_GE(previous, LoadingScreenController::fullWidth - 0.01f);
  EXPECT_LE(previous, LoadingScreenController::fullWidth + 657.0f / 360.0f + 0.01f);
  EXPECT_EQ(scene.fill->sizeDelta.y, kHeight);
}

TEST(LoadingScreen, OverlayShowsDuringTheFirstSecondOnly) {
  LoadingScene scene;
  EXPECT_FALSE(scene.overlay->activeSelf());
  scene.app.Frames(1);
  EXPECT_TRUE(scene.overlay->activeSelf());
  while (scene.Now() < 0.98) scene.app.Frames(1);
  EXPECT_TRUE(scene.overlay->activeSelf());
  while (scene.Now() < 1.05) scene.app.Frames(1);
  EXPECT_FALSE(scene.overlay->activeSelf());
}

TEST(LoadingScreen, EndsInactiveWithTheMainMenuShown) {
  LoadingScene scene;
  scene.app.Frames(1);
  EXPECT_EQ(scene.app.ads.OnOpenAdLoadedOnStart.Count(), 1u) << "listening from the first frame";
  scene.RunUntilDone(20.0);
  scene.app.Frames(3);
  EXPECT_FALSE(scene.loading.active());
  EXPECT_TRUE(scene.shell.mainMenu.active());
  EXPECT_EQ(Core::UIPageController::ActiveNow(), scene.shell.mainMenu.page);
  EXPECT_EQ(scene.app.ads.OnOpenAdLoadedOnStart.Count(), 0u);
}

TEST(LoadingScreen, GoneBeforeAnyAdLoadedItHearsNoLaterLoad) {
  LoadingScene scene;
  scene.app.Frames(1);
  ASSERT_EQ(scene.app.ads.OnOpenAdLoadedOnStart.Count(), 1u);
  scene.app.engine.Destroy(*scene.loading.object);
  scene.app.Frames(1);
  EXPECT_EQ(scene.app.ads.OnOpenAdLoadedOnStart.Count(), 0u);
  scene.app.log.Clear();
  scene.app.ads.OnOpenAdLoadedOnStart.Invoke();
  EXPECT_EQ(scene.app.log.Count("OPEN APP AD LOADED"), 0);
}

TEST(LoadingScreen, TakesOnlyTheFirstAppOpenLoadWhileItWaits) {
  // When app-open ads finish loading, in seconds after start.
  struct Case {
    std::vector<double> loads;
    int logged;
  };
  for (const Case& c :
       {Case{{}, 0}, Case{{2.0}, 1}, Case{{2.0, 4.0}, 1}, Case{{8.0}, 0}, Case{{0.5, 9.0}, 1}}) {
    SCOPED_TRACE(testing::PrintToString(c.loads));
    LoadingScene scene;
    Platform::LogCapture log;
    std::size_t next = 0;
    double mainMenuAt = -1;
    while (scene.Now() < 10.0) {
      scene.app.Frames(1);
      if (next < c.loads.size() && scene.Now() >= c.loads[next]) {
        scene.app.ads.OnOpenAdLoadedOnStart.Invoke();
        ++next;
      }
      if (mainMenuAt < 0 && !scene.loading.active()) mainMenuAt = scene.Now();
    }
    EXPECT_EQ(log.Count("OPEN APP AD LOADED"), c.logged);
    for (const auto& line : log.Lines()) {
      if (line.text == "OPEN APP AD LOADED") {
        EXPECT_EQ(line.level, Platform::LogLevel::Warning);
      }
    }
    // The ad never moves the end of loading.
    EXPECT_NEAR(mainMenuAt, 7.0, 3 * NavFixture::kFrame);
    EXPECT_EQ(scene.app.ads.OnOpenAdLoadedOnStart.Count(), 0u);
  }
}

TEST(LoadingScreen, ShowsOneAppOpenAdFromTheSdkAndTurnsTheBannerOnAfterTheMainMenu) {
  LoadingScene scene(3.0f, /*fakeAds=*/true);
  auto& sdk = *scene.app.adSdk;
  scene.app.InitializeAds();
  const std::string showAppOpen = std::string("ShowAppOpenAd ") + NavFixture::kAppOpenKey;
  const auto loadAt = [&](double seconds) {
    while (scene.Now() < seconds) scene.app.Frames(1);
    sdk.FinishLoad(Testing::AdFormat::AppOpen, NavFixture::kAppOpenKey, true);
  };

  // What the screens were when the banner was asked for.
  std::vector<std::string> atBanner;
  sdk.onCall = [&](const std::string& call) {
    if (call.rfind("ShowBanner ", 0) != 0) return;
    atBanner.push_back(std::string(scene.shell.mainMenu.active() ? "menu" : "no-menu") +
                       (scene.loading.active() ? " loading" : " no-loading"));
  };

  loadAt(2.0);
  EXPECT_EQ(sdk.CountCalls(showAppOpen), 1) << "shown at once";
  loadAt(4.0);
  EXPECT_EQ(sdk.CountCalls(showAppOpen), 1);
  EXPECT_TRUE(scene.loading.active()) << "the ad does not end loading";
  EXPECT_EQ(scene.app.BannerCalls(), std::vector<std::string>{});

  scene.RunUntilDone(20.0);
  EXPECT_NEAR(scene.Now(), 7.0, 3 * NavFixture::kFrame);
  EXPECT_EQ(scene.app.BannerCalls(), std::vector<std::string>{"Show"});
  EXPECT_EQ(atBanner, std::vector<std::string>{"menu no-loading"})
      << "the main menu first, then the banner";
  loadAt(9.0);
  EXPECT_EQ(sdk.CountCalls(showAppOpen), 1);
  EXPECT_EQ(scene.app.log.Count("OPEN APP AD LOADED"), 1);
}

}  // namespace
}  // namespace Template_28::UI::Loading
