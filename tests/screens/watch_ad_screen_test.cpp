// The rewarded-ad offer popup: the order of its continuations, click and
// go-back for each button.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "navigation/base_screen_controller.h"
#include "navigation/base_screen_view.h"
#include "screens/watch_ad_screen_controller.h"
#include "screens/watch_ad_screen_view.h"
#include "support/fake_ad_sdk.h"
#include "support/nav_fixture.h"
#include "support/scripted_random.h"

namespace Template_28::Ads {
namespace {

using Testing::NavFixture;
using Testing::Screen;

constexpr const char* kRewardedKey = NavFixture::kRewardedKey;

struct OfferScene {
  NavFixture app;
  Screen<Core::BaseScreenController, Core::BaseScreenView> description;
  Screen<WatchAdScreenController, WatchAdScreenView> popup;
  std::vector<std::string> events;

  explicit OfferScene(bool fakeAds = false) : app(Options(fakeAds)) {
    description = app.AddScreen<Core::BaseScreenController, Core::BaseScreenView>(
        "AppDescriptionScreen_0", {.deactivateIsStart = false});
    popup = app.AddScreen<WatchAdScreenController, WatchAdScreenView>("WatchAdScreen");
    popup.view->yesButton = &app.AddButton(*popup.object, "yesButton");
    popup.view->noButton = &app.AddButton(*popup.object, "noButton");
    app.windowsView.watchAdScreenController = popup.controller;
    app.Load();
    app.Frames(2);
  }

  static NavFixture::Options Options(bool fakeAds) {
    NavFixture::Options options;
    options.fakeAds = fakeAds;
    return options;
  }

  // Continuations that note what the screen looked like when they ran.
  Platform::Action<> Note(const std::string& name) {
    return [this, name] {
      events.push_back(name + (popup.active() ? " popup-up" : " popup-gone") +
                       " clicks=" + std::to_string(app.Clicks()));
    };
  }
};

TEST(WatchAdPopup, ShowCoversTheCurrentScreen) {
  OfferScene scene;
  scene.app.windows.ShowWatchAdPopup(scene.Note("shown"), scene.Note("closed"));
  EXPECT_TRUE(scene.popup.active());
  EXPECT_FALSE(scene.description.active());
  EXPECT_EQ(scene.popup.page->hide, scene.description.page);
  EXPECT_TRUE(scene.events.empty());
}

// Notes the clicks heard by the time the popup goes away.
class OnHidden : public Platform::Component {
 public:
  Platform::Action<> action;
  void OnDisable() override { action(); }
};

TEST(WatchAdPopup, NoRunsTheClosedContinuationThenClicksAndGoesBack) {
  OfferScene scene;
  scene.app.windows.ShowWatchAdPopup(scene.Note("shown"), scene.Note("closed"));
  scene.popup.object->AddComponent<OnHidden>().action = [&scene] {
    scene.events.push_back("gone clicks=" + std::to_string(scene.app.Clicks()));
  };
  const int clicks = scene.app.Clicks();

  scene.popup.view->noButton->Click();
  scene.app.Frames(3);

  EXPECT_EQ(scene.events, (std::vector<std::string>{
                              "closed popup-up clicks=" + std::to_string(clicks),
                              "gone clicks=" + std::to_string(clicks + 1),
                          }))
      << "the continuation, then the click, then back";
  EXPECT_EQ(scene.app.Clicks(), clicks + 1);
  EXPECT_FALSE(scene.popup.active());
  EXPECT_TRUE(scene.description.active());
}

// The ads facade is not initialised here, so it hands control back at once.
TEST(WatchAdPopup, YesClosesFirstThenRunsOnlyTheShownContinuationInsideTheClick) {
  OfferScene scene;
  scene.app.windows.ShowWatchAdPopup(scene.Note("shown"), scene.Note("closed"));
  const int clicks = scene.app.Clicks();

  scene.popup.view->yesButton->Click();

  EXPECT_EQ(scene.events,
            std::vector<std::string>{"shown popup-gone clicks=" + std::to_string(clicks + 1)});
  scene.app.Frames(3);
  EXPECT_EQ(scene.events.size(), 1u) << "it runs once";
  EXPECT_TRUE(scene.description.active());
}

// What the user does with the offer and with the rewarded ad behind yes, and
// the one continuation each road reaches.
enum class AdEnd { None, RewardThenClose, CloseBeforeReward, DisplayFailure };
struct OfferRoad {
  const char* name;
  bool yes;
  AdEnd ad;
  std::string expected;
};
void PrintTo(const OfferRoad& road, std::ostream* os) {
  *os << road.name;
}

class WatchAdPopupRoads : public ::testing::TestWithParam<OfferRoad> {};

TEST_P(WatchAdPopupRoads, YesAndNoReachDifferentContinuationsOnceTheAdIsGone) {
  const auto& road = GetParam();
  OfferScene scene(/*fakeAds=*/true);
  Testing::ScriptedRandom draws({0.1f});  // within the rewarded chance
  scene.app.engine.mutableServices().random = &draws;
  scene.app.InitializeAds();
  Testing::FakeAdMediation& sdk = *scene.app.adSdk;
  if (road.ad != AdEnd::None) sdk.FinishLoad(Testing::AdFormat::Rewarded, kRewardedKey, true);
  scene.app.windows.ShowWatchAdPopup(scene.Note("shown"), scene.Note("closed"));

  (road.yes ? scene.popup.view->yesButton : scene.popup.view->noButton)->Click();
  EXPECT_FALSE(scene.popup.active());
  if (road.ad != AdEnd::None) {
    EXPECT_EQ(sdk.CountCalls(std::string("ShowRewardedAd ") + kRewardedKey), 1);
    EXPECT_TRUE(scene.events.empty()) << "nothing goes on while the ad is on screen";
  }
  switch (road.ad) {
    case AdEnd::None:
      break;
    case AdEnd::RewardThenClose:
      sdk.RaiseReward(kRewardedKey);
      scene.app.Frames(2);
      EXPECT_TRUE(scene.events.empty()) << "the reward alone does not go on beneath the ad";
      sdk.RaiseHidden(Testing::AdFormat::Rewarded, kRewardedKey);
      break;
    case AdEnd::CloseBeforeReward:
      sdk.RaiseHidden(Testing::AdFormat::Rewarded, kRewardedKey);
      // A reward the network reports late would still count for a moment.
      scene.app.Frames(static_cast<int>(AdsManager::kLateRewardSeconds / NavFixture::kFrame) + 2);
      break;
    case AdEnd::DisplayFailure:
      sdk.RaiseDisplayFailed(Testing::AdFormat::Rewarded, kRewardedKey);
      break;
  }
  scene.app.Frames(2);
  ASSERT_EQ(scene.events.size(), 1u);
  EXPECT_EQ(scene.events[0].substr(0, scene.events[0].find(' ')), road.expected);
  EXPECT_TRUE(scene.description.active());
}

INSTANTIATE_TEST_SUITE_P(
    Roads, WatchAdPopupRoads,
    ::testing::Values(OfferRoad{"No", false, AdEnd::None, "closed"},
                      OfferRoad{"YesWithoutAnAd", true, AdEnd::None, "shown"},
                      OfferRoad{"YesAndTheAdWatched", true, AdEnd::RewardThenClose, "shown"},
                      OfferRoad{"YesAndTheAdClosedEarly", true, AdEnd::CloseBeforeReward, "closed"},
                      OfferRoad{"YesAndTheAdFailedToDisplay", true, AdEnd::DisplayFailure,
                                "shown"}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(WatchAdPopup, ASecondShowReplacesBothContinuations) {
  OfferScene scene;
  for (auto* button : {&scene.popup.view->yesButton, &scene.popup.view->noButton}) {
    scene.app.windows.ShowWatchAdPopup(scene.Note("shown-1"), scene.Note("closed-1"));
    scene.app.windows.ShowWatchAdPopup(scene.Note("shown-2"), scene.Note("closed-2"));
    (*button)->Click();
  }
  ASSERT_EQ(scene.events.size(), 2u);
  EXPECT_EQ(scene.events[0].rfind("shown-2", 0), 0u);
  EXPECT_EQ(scene.events[1].rfind("closed-2", 0), 0u);
}

TEST(WatchAdPopup, AbsentContinuationsAreSkipped) {
  OfferScene scene;
  scene.app.windows.ShowWatchAdPopup();
  scene.popup.view->yesButton->Click();
  EXPECT_FALSE(scene.popup.active());

  scene.app.windows.ShowWatchAdPopup();
  scene.popup.view->noButton->Click();
  EXPECT_FALSE(scene.popup.active());
  EXPECT_TRUE(scene.description.active());
}

TEST(WatchAdPopup, ContinuationsStaySetAfterUse) {
  OfferScene scene;
  scene.app.windows.ShowWatchAdPopup(scene.Note("shown"), scene.Note("closed"));
  scene.popup.view->noButton->Click();
  EXPECT_TRUE(static_cast<bool>(scene.popup.controller->closedCallback));
  EXPECT_TRUE(static_cast<bool>(scene.popup.controller->shownCallback));
  // Shown again without Show (as the scene could): the old pair still answers.
  scene.popup.controller->ShowThis(false);
  scene.popup.view->noButton->Click();
  EXPECT_EQ(scene.events.size(), 2u);
}

}  // namespace
}  // namespace Template_28::Ads
