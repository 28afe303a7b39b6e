// Input through the real pointer and key path of the whole app: a double tap
// never acts on the screen its first tap opened, and no sequence of taps,
// double taps and back keys leaves two screens shown at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "navigation/ui_page.h"
#include "support/test_app.h"
#include "toolkit/ui.h"

namespace {

using TestSupport::TestApp;

// The road to the offer popup of mod 0, with no ad anywhere.
void ToTheOffer(TestApp& app) {
  app.ToMainMenu();
  app.random().Script({0.9f});  // no interstitial before the description
  for (const char* step :
       {"tap MainMenu/modsButton", "wait 0.5", "tap ModSelectScrollViewItem_0/descriptionButton",
        "wait 0.5", "tap AppDescriptionScreen_0/installButton", "wait 0.5"}) {
    ASSERT_EQ(app.Do(step), "") << step;
  }
  ASSERT_TRUE(app.Active("WatchAdScreen"));
}

TEST(InputLayers, ADoubleTapOnWatchAdWithNoAdOpensTheInstallScreenAndSavesNothing) {
  TestApp app;
  ToTheOffer(app);
  ASSERT_EQ(app.Do("double-tap WatchAdScreen/yesButton"), "");
  app.Seconds(1);
  EXPECT_TRUE(app.Active("InstallScreen"));
  EXPECT_FALSE(app.Active("SavingScreen"));
  EXPECT_TRUE(app.plugin().ApplyModArgs().empty()) << "no file saved unasked";
  EXPECT_FALSE(app.log().Contains("Castle_Builder .mcaddon")) << "no manual install began";
}

TEST(InputLayers, ADoubleTapOnBackToModsEndsOnTheModListNotThePrivacyPolicy) {
  TestApp app;
  ToTheOffer(app);
  for (const char* step : {"tap WatchAdScreen/yesButton", "wait 0.5",
                           "tap InstallScreen/installModManuallyButton", "wait 0.5"}) {
    ASSERT_EQ(app.Do(step), "") << step;
  }
  app.plugin().ReportSuccess();
  app.Frames(2);
  ASSERT_EQ(app.Do("tap UniversalMessage/yesButton"), "");
  app.Seconds(0.5);
  ASSERT_TRUE(app.Active("InstallScreenResult"));

  ASSERT_EQ(app.Do("double-tap InstallScreenResult/backToModsButton"), "");
  app.Seconds(1);
  EXPECT_TRUE(app.Active("ModSelectionScreen"));
  EXPECT_FALSE(app.Active("MainMenu"));
  EXPECT_FALSE(app.Active("PrivacyScreen"));
  EXPECT_FALSE(app.Active("InstallScreenResult"));
}

// Every page but the two that lie over a screen without entering the history.
int ScreensShown(TestApp& app, std::string& names) {
  int shown = 0;
  names.clear();
  for (auto* page : app.engine().Root().GetComponentsInChildren<Template_28::Core::UIPage>()) {
    const std::string& name = page->gameObject().name();
    if (name == "SavingScreen" || name == "UniversalMessage") continue;
    if (!page->gameObject().activeInHierarchy()) continue;
    ++shown;
    names += (names.empty() ? "" : ", ") + name;
  }
  return shown;
}

// The controls a finger can reach now: active, interactable, and the topmost
// target at their centre.
std::vector<Platform::Selectable*> Reachable(TestApp& app) {
  std::vector<Platform::Selectable*> out;
  for (auto* control : app.engine().Root().GetComponentsInChildren<Platform::Selectable>(false)) {
    if (!control->isActiveAndEnabled() || !control->interactable()) continue;
    auto* rect = control->GetComponent<Platform::RectTransform>();
    if (!rect) continue;
    const Platform::UiRect r = rect->WorldRect();
    const Platform::Vector2 centre{r.x + r.width / 2, r.y + r.height / 2};
    for (auto* o = app.ui().Raycast(centre); o; o = o->parent()) {
      if (o == &control->gameObject()) {
        out.push_back(control);
        break;
      }
    }
  }
  return out;
}

// Output pixels at the control's centre: where a finger would press.
Platform::PixelBox PointOf(TestApp& app, Platform::Selectable& control) {
  const Platform::UiRect r = control.GetComponent<Platform::RectTransform>()->WorldRect();
  return app.ui().CanvasToScreen(Platform::UiRect{r.x + r.width / 2, r.y + r.height / 2, 0, 0});
}

void Press(TestApp& app, Platform::PixelBox px, bool sameFrame) {
  app.engine().input().PushPointer({Platform::PointerEventType::Down, px.x, px.y});
  if (!sameFrame) app.Frames(1);
  app.engine().input().PushPointer({Platform::PointerEventType::Up, px.x, px.y});
  app.Frames(1);
}

// The soaks' app: simulated networks that fill half the ads quickly, so
// full-screen ads come and go, on the seed of the run.
TestApp::Options SoakOptions(std::uint32_t seed) {
  TestApp::Options options;
  options.simulatedAds = {
      {"initSeconds", 0.2}, {"fill", 0.5}, {"loadSeconds", 0.5}, {"rewardSeconds", 1}};
  options.simulatedSeed = seed;
  options.config = {{"ads", {{"adsDelay", 2}}}};
  return options;
}

// Random taps, double taps, two taps in one frame, back keys and pauses of
// random length, with the simulated networks filling ads now and then, so
// full-screen ads come and go under the same input. After every step exactly
// one screen is shown.
TEST(InputLayers, NoSequenceOfTapsAndBackKeysLeavesTwoScreensShown) {
  for (std::uint32_t seed = 1; seed <= 24; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TestApp app(SoakOptions(seed));
    app.ToMainMenu();
    std::mt19937 rng(seed);
    std::vector<std::string> steps;
    for (int step = 0; step < 200; ++step) {
      const int kind = static_cast<int>(rng() % 12);
      std::string did;
      if (kind >= 10) {
        // Two controls tapped within one frame (a stalled frame, a quick
        // hand): the second was aimed at the screen as it was.
        const auto controls = Reachable(app);
        if (controls.size() >= 2) {
          Platform::Selectable* first = controls[rng() % controls.size()];
          Platform::Selectable* second = controls[rng() % controls.size()];
          did = "tap " + first->gameObject().Path() + " and " + second->gameObject().Path();
          const Platform::PixelBox a = PointOf(app, *first);
          const Platform::PixelBox b = PointOf(app, *second);
          for (const auto& px : {a, b}) {
            app.engine().input().PushPointer({Platform::PointerEventType::Down, px.x, px.y});
            app.engine().input().PushPointer({Platform::PointerEventType::Up, px.x, px.y});
          }
          app.Frames(1);
        }
      } else if (kind < 6) {
        const auto controls = Reachable(app);
        if (!controls.empty()) {
          Platform::Selectable* control = controls[rng() % controls.size()];
          did = "tap " + control->gameObject().Path();
          // The second tap of a double tap lands where the first did,
          // whatever the first one opened or closed there.
          const Platform::PixelBox px = PointOf(app, *control);
          Press(app, px, rng() % 2 == 0);
          if (kind == 5) {
            did = "double-" + did;
            Press(app, px, true);
          }
        }
      } else if (kind < 8) {
        did = "back";
        app.engine().input().PushKeyDown(Platform::Key::Escape);
        app.Frames(1);
      } else {
        const int frames = 1 + static_cast<int>(rng() % 40);
        did = "wait " + std::to_string(frames);
        app.Frames(frames);
      }
      // The plugin answers a save, as it always does at last.
      if (app.Active("SavingScreen") && !app.plugin().ApplyModArgs().empty() && rng() % 3 == 0) {
        if (rng() % 2 == 0) {
          app.plugin().ReportSuccess();
        } else {
          app.plugin().ReportError("disk full");
        }
      }
      steps.push_back(did);
      std::string names;
      const int shown = ScreensShown(app, names);
      if (shown != 1) {
        std::string trail;
        for (std::size_t i = steps.size() > 8 ? steps.size() - 8 : 0; i < steps.size(); ++i) {
          trail += "\n  " + steps[i];
        }
        FAIL() << shown << " screens shown (" << names << ") after:" << trail;
      }
    }
  }
}

// The same with the keyboard: random Tab, Shift+Tab, arrows, Enter, Space
// and back, now and then a tap, with ads coming and going. After every step
// exactly one screen is shown, and the focus ring, where it shows, is on a
// control a finger could reach: never on one under a popup or an ad.
TEST(InputLayers, NoSequenceOfKeysLeavesTwoScreensShownOrTheFocusUnderAnOverlay) {
  using Platform::Key;
  const Platform::KeyPress keys[] = {{Key::Tab},   {Key::Tab, true}, {Key::Down},  {Key::Up},
                                     {Key::Left},  {Key::Right},     {Key::Enter}, {Key::Space},
                                     {Key::Enter}, {Key::Escape}};
  for (std::uint32_t seed = 1; seed <= 16; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TestApp app(SoakOptions(seed));
    app.ToMainMenu();
    std::mt19937 rng(seed);
    std::vector<std::string> steps;
    for (int step = 0; step < 200; ++step) {
      const int kind = static_cast<int>(rng() % 14);
      std::string did;
      if (kind < 10) {
        const Platform::KeyPress key = keys[kind];
        did = "key " + std::to_string(static_cast<int>(key.key)) + (key.shift ? "+shift" : "");
        app.engine().input().PushKeyDown(key.key, key.shift);
        app.Frames(1 + static_cast<int>(rng() % 20));
      } else if (kind < 12) {
        const auto controls = Reachable(app);
        if (!controls.empty()) {
          Platform::Selectable* control = controls[rng() % controls.size()];
          did = "tap " + control->gameObject().Path();
          Press(app, PointOf(app, *control), false);
        }
      } else {
        const int frames = 1 + static_cast<int>(rng() % 40);
        did = "wait " + std::to_string(frames);
        app.Frames(frames);
      }
      if (app.Active("SavingScreen") && !app.plugin().ApplyModArgs().empty() && rng() % 3 == 0) {
        app.plugin().ReportSuccess();
      }
      steps.push_back(did);
      std::string trail;
      for (std::size_t i = steps.size() > 8 ? steps.size() - 8 : 0; i < steps.size(); ++i) {
        trail += "\n  " + steps[i];
      }
      std::string names;
      const int shown = ScreensShown(app, names);
      if (shown != 1) FAIL() << shown << " screens shown (" << names << ") after:" << trail;
      // The ring is checked as the next key would find it: the frame's
      // input step moves a focus that lost its place to the top layer.
      app.Frames(1);
      if (!app.ui().FocusVisible()) continue;
      const auto reachable = app.ui().FocusableControls();
      if (std::find(reachable.begin(), reachable.end(), app.ui().Focused()) == reachable.end()) {
        FAIL() << "the focus is on " << app.ui().Focused()->gameObject().Path()
               << ", out of reach, after:" << trail;
      }
    }
  }
}

}  // namespace
