// A soak of the whole app on the simulated ad networks: random taps, back
// keys, pauses and resumes and waits, with an account of every page and
// every continuation the ads facade owes after each step.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "navigation/ui_page.h"
#include "support/test_app.h"

namespace {

using TestSupport::TestApp;

constexpr int kSteps = 2000;

struct SoakRow {
  const char* name;
  double fill;
  double displayFailure;
  std::uint32_t seed;
};
void PrintTo(const SoakRow& row, std::ostream* os) {
  *os << row.name;
}

TestApp::Options SoakOptions(const SoakRow& row) {
  TestApp::Options options;
  // Short loads and countdowns, so that many ads come and go.
  options.simulatedAds = {{"initSeconds", 0.5},
                          {"rewardSeconds", 1},
                          {"fill", row.fill},
                          {"loadSeconds", 0.5},
                          {"displayFailure", row.displayFailure}};
  options.simulatedSeed = row.seed;
  return options;
}

class AdsSoak : public ::testing::TestWithParam<SoakRow> {
 protected:
  AdsSoak() : app(SoakOptions(GetParam())), draw(GetParam().seed) {
    auto& sdk = *app.simulatedAds();
    for (Platform::FullscreenAdEvents* events : std::vector<Platform::FullscreenAdEvents*>{
             &sdk.interstitialEvents, &sdk.rewardedEvents, &sdk.appOpenEvents}) {
      events->OnAdDisplayFailedEvent.Add(
          [this](const std::string&, const Platform::AdErrorInfo& error, const Platform::AdInfo&) {
            if (error.message == "Another ad is showing") ++showsOverAnAd;
          });
    }
    std::vector<float> values;
    for (int i = 0; i < 100000; ++i) values.push_back(Uniform(0, 1));
    app.random().Script(values);  // the app's own draws: chance rules
    ads = app.Get<Template_28::Ads::AdsManager>("Ads");
  }

  float Uniform(float from, float to) {
    return std::uniform_real_distribution<float>(from, to)(draw);
  }
  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(draw); }

  void TapAt(Platform::Vector2 point) {
    const auto px = app.ui().CanvasToScreen(Platform::UiRect{point.x, point.y, 0, 0});
    app.engine().input().PushPointer({Platform::PointerEventType::Down, px.x, px.y});
    app.Frames(1);
    app.engine().input().PushPointer({Platform::PointerEventType::Up, px.x, px.y});
    app.Frames(1);
  }

  // One random step: what a restless user, the plugin and the system do.
  std::string Step() {
    // A save waits for the plugin, which answers after a while either way.
    if (app.Active("SavingScreen") && Pick(3) == 0) {
      if (Pick(2) == 0) {
        app.plugin().ReportSuccess();
      } else {
        app.plugin().ReportError("disk full");
      }
    }
    const int kind = Pick(100);
    if (kind < 55) {
      std::vector<Platform::Selectable*> controls;
      for (auto* control :
           app.engine().Root().GetComponentsInChildren<Platform::Selectable>(false)) {
        if (control->isActiveAndEnabled() && control->interactable()) controls.push_back(control);
      }
      if (controls.empty()) return "nothing to tap";
      auto* target = controls[Pick(static_cast<int>(controls.size()))];
      const auto r = target->GetComponent<Platform::RectTransform>()->WorldRect();
      const std::string path = target->gameObject().Path();  // the tap may destroy it
      TapAt({r.x + r.width / 2, r.y + r.height / 2});
      return "tap " + path;
    }
    if (kind < 65) {
      const Platform::Vector2 point{Uniform(0, 1080), Uniform(0, 1920)};
      TapAt(point);
      return "tap at " + std::to_string(point.x) + "," + std::to_string(point.y);
    }
    if (kind < 78) {
      // Under a full-screen ad or a popup too: the key reaches the top layer only.
      app.engine().input().PushKeyDown(Platform::Key::Escape);
      app.Frames(1);
      return "back key";
    }
    if (kind < 84) {
      app.engine().NotifyApplicationPause(true);
      app.Frames(1 + Pick(3));
      app.engine().NotifyApplicationPause(false);
      app.Frames(1);
      return "pause and resume";
    }
    const double seconds = kind < 95 ? Uniform(0.05f, 0.6f) : Uniform(1, 6);
    app.Seconds(seconds);
    return "wait " + std::to_string(seconds);
  }

  // Empty when every invariant holds.
  std::string Check() {
    std::ostringstream fault;
    // Screens: exactly one page shown; only the message and saving popups
    // may stand over it.
    std::vector<std::string> pages;
    for (auto* page :
         app.engine().Root().GetComponentsInChildren<Template_28::Core::UIPage>(false)) {
      const std::string& name = page->gameObject().name();
      if (name == "SavingScreen" || name == "UniversalMessage") continue;
      pages.push_back(name);
    }
    if (pages.size() != 1) {
      fault << pages.size() << " pages active:";
      for (const auto& name : pages) fault << " " << name;
      fault << "\n";
    }
    // Ads: one on screen at most, and the facade knows which.
    int overlays = 0;
    for (auto* canvas : app.engine().Root().GetComponentsInChildren<Platform::Canvas>(false)) {
      if (canvas->gameObject().name() == "AdOverlay") ++overlays;
    }
    if (overlays > 1) fault << overlays << " full-screen ads on screen\n";
    if (showsOverAnAd > 0) fault << "an ad was asked to show over another\n";
    const bool onScreen = app.simulatedAds()->Overlay() != nullptr;
    if (ads->IsFullScreenAdOnScreen() != onScreen) {
      fault << "the facade thinks an ad is " << (onScreen ? "not " : "") << "on screen\n";
    }
    // Continuations: each accepted one is owed or settled, once; none is owed
    // once no ad is on screen.
    const auto& account = ads->Continuations();
    const int owed = ads->OwedContinuations();
    if (account.accepted != account.settled + owed) {
      fault << "accepted " << account.accepted << ", settled " << account.settled << ", owed "
            << owed << "\n";
    }
    if (!onScreen && owed != 0 && !ads->WaitsForLateReward())
      fault << owed << " continuations owed with no ad on screen\n";
    return fault.str();
  }

  TestApp app;
  std::mt19937 draw;
  int showsOverAnAd = 0;
  Template_28::Ads::AdsManager* ads = nullptr;
};

TEST_P(AdsSoak, EveryStepLeavesOnePageAtMostOneAdAndNoContinuationRunTwiceOrLost) {
  ASSERT_NE(ads, nullptr);
  app.Seconds(7.5);
  std::vector<std::string> recent;
  int fullScreenAds = 0;
  bool wasOnScreen = false;
  for (int step = 0; step < kSteps; ++step) {
    recent.push_back(Step());
    if (recent.size() > 12) recent.erase(recent.begin());
    app.Frames(2);  // outcomes the SDK reports on a later frame
    const bool onScreen = app.simulatedAds()->Overlay() != nullptr;
    fullScreenAds += onScreen && !wasOnScreen;
    wasOnScreen = onScreen;
    const std::string fault = Check();
    if (!fault.empty()) {
      std::string trail;
      for (const auto& line : recent) trail += "  " + line + "\n";
      FAIL() << "step " << step << ":\n" << fault << "after:\n" << trail;
    }
  }
  const auto& account = ads->Continuations();
  // Fewer since every full-screen ad holds the next back for adsDelay and a
  // shown ad takes taps of its own; still dozens of requests.
  EXPECT_GT(account.accepted, 30) << "the soak reached the ads";
  if (GetParam().fill > 0) {
    EXPECT_GT(fullScreenAds, 5) << "and ads were shown";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Fills, AdsSoak,
    ::testing::Values(SoakRow{"NoFill", 0, 0, 11}, SoakRow{"NoFillHalfFailing", 0, 0.5, 12},
                      SoakRow{"HalfFill", 0.5, 0, 13}, SoakRow{"HalfFillHalfFailing", 0.5, 0.5, 14},
                      SoakRow{"FullFill", 1, 0, 15}, SoakRow{"FullFillHalfFailing", 1, 0.5, 16}),
    [](const auto& row) { return std::string(row.param.name); });

}  // namespace
