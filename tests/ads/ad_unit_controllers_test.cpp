#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ads/app_open_ad_controller.h"
#include "ads/banner_ad_controller.h"
#include "ads/interstitial_ad_controller.h"
#include "ads/rewarded_ad_controller.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "support/fake_ad_sdk.h"

namespace {

using Template_28::Ads::AppOpenAdController;
using Template_28::Ads::BannerAdController;
using Template_28::Ads::InterstitialAdController;
using Template_28::Ads::RewardedAdController;
using Template_28::Testing::AdFormat;
using Template_28::Testing::FakeAdMediation;

constexpr float kStep = 0.25f;  // exact in binary, so waits end on whole frames

class AdUnitControllerTest : public ::testing::Test {
 protected:
  AdUnitControllerTest() : engine(MakeServices()) {}
  ~AdUnitControllerTest() override { engine.Shutdown(); }

  Platform::Services MakeServices() {
    Platform::Services s;
    s.clock = &clock;
    s.adMediation = &sdk;
    return s;
  }

  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kStep) engine.RunFrame(kStep);
  }

  // Game seconds until the count of `call` grows, or -1 after `limit`.
  double SecondsUntil(const std::string& call, double limit = 200) {
    const int before = sdk.CountCalls(call);
    double elapsed = 0;
    while (elapsed <= limit) {
      if (sdk.CountCalls(call) > before) return elapsed;
      engine.RunFrame(kStep);
      elapsed += kStep;
    }
    return -1;
  }

  Platform::ManualClock clock;
  FakeAdMediation sdk;
  Platform::Engine engine;
  Platform::LogCapture log;
};

// Interstitial and rewarded units retry failed loads alike; only the calls
// they make differ.
struct RetryingFormat {
  const char* name;
  AdFormat format;
  const char* loadCall;
};
void PrintTo(const RetryingFormat& row, std::ostream* os) {
  *os << row.name;
}

class BackoffTest : public AdUnitControllerTest,
                    public ::testing::WithParamInterface<RetryingFormat> {
 protected:
  void Make() {
    if (GetParam().format == AdFormat::Interstitial) {
      interstitial = std::make_unique<InterstitialAdController>(sdk, engine.tasks(), "unit");
    } else {
      rewarded = std::make_unique<RewardedAdController>(sdk, engine.tasks(), "unit");
    }
  }
  std::unique_ptr<InterstitialAdController> interstitial;
  std::unique_ptr<RewardedAdController> rewarded;
};

TEST_P(BackoffTest, FailedLoadsWaitDoublingUpToSixtyFourSecondsAndASuccessResets) {
  const std::string load = GetParam().loadCall;
  Make();
  EXPECT_EQ(sdk.CountCalls(load), 0) << "the first load waits for a later frame";
  EXPECT_EQ(SecondsUntil(load), kStep);

  const std::vector<double> expected = {2, 4, 8, 16, 32, 64, 64, 64};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    sdk.FinishLoad(GetParam().format, "unit", false);
    EXPECT_EQ(SecondsUntil(load), expected[i]) << "failure " << i + 1;
  }

  sdk.FinishLoad(GetParam().format, "unit", true);
  sdk.FinishLoad(GetParam().format, "unit", false);
  EXPECT_EQ(SecondsUntil(load), 2) << "a success resets the wait";
  sdk.FinishLoad(GetParam().format, "unit", false);
  EXPECT_EQ(SecondsUntil(load), 4);
}

TEST_P(BackoffTest, ARetryIsOneRequestOnly) {
  const std::string load = GetParam().loadCall;
  Make();
  Run(1);
  sdk.ClearCalls();
  sdk.FinishLoad(GetParam().format, "unit", false);
  sdk.FinishLoad(GetParam().format, "unit", false);  // replaces the pending 2 s wait by 4 s
  Run(10);
  EXPECT_EQ(sdk.CountCalls(load), 1);
}

INSTANTIATE_TEST_SUITE_P(Formats, BackoffTest,
                         ::testing::Values(RetryingFormat{"Interstitial", AdFormat::Interstitial,
                                                          "LoadInterstitial unit"},
                                           RetryingFormat{"Rewarded", AdFormat::Rewarded,
                                                          "LoadRewardedAd unit"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(AdUnitControllerTest, InterstitialLoadsLogAtTheirLevels) {
  InterstitialAdController unit(sdk, engine.tasks(), "unit");
  Run(1);
  unit.LoadInterstitialAd(0);
  Run(1);
  int loadAd = 0, loadInter = 0;
  for (const auto& line : log.Lines()) {
    if (line.text == "LOAD AD") {
      EXPECT_EQ(line.level, Platform::LogLevel::Warning);
      ++loadAd;
    }
    if (line.text == "LOAD INTER") {
      EXPECT_EQ(line.level, Platform::LogLevel::Info);
      ++loadInter;
    }
  }
  EXPECT_EQ(loadAd, 1) << "the constructor's load does not go through LoadInterstitialAd";
  EXPECT_EQ(loadInter, 2);
}

TEST_F(AdUnitControllerTest, TheConstructorsLoadIsNotCancelledByAnEarlyLoadRequest) {
  InterstitialAdController unit(sdk, engine.tasks(), "unit");
  unit.LoadInterstitialAd(0);
  Run(1);
  EXPECT_EQ(sdk.CountCalls("LoadInterstitial unit"), 2);
}

TEST_F(AdUnitControllerTest, LoadInterstitialAdCancelsAPendingBackoffWait) {
  InterstitialAdController unit(sdk, engine.tasks(), "unit");
  Run(1);
  sdk.ClearCalls();
  sdk.FinishLoad(AdFormat::Interstitial, "unit", false);  // retry in 2 s
  unit.LoadInterstitialAd(3);
  EXPECT_EQ(SecondsUntil("LoadInterstitial unit"), 3);
  Run(10);
  EXPECT_EQ(sdk.CountCalls("LoadInterstitial unit"), 1);
}

TEST_F(AdUnitControllerTest, RewardedReloadsAfterCloseAreUntrackedAndRunBesideABackoff) {
  RewardedAdController unit(sdk, engine.tasks(), "unit");
  Run(1);
  sdk.ClearCalls();
  sdk.FinishLoad(AdFormat::Rewarded, "unit", false);   // tracked retry in 2 s
  sdk.RaiseHidden(AdFormat::Rewarded, "unit");         // untracked reload at once
  sdk.RaiseDisplayFailed(AdFormat::Rewarded, "unit");  // and another
  Run(0.5);
  EXPECT_EQ(sdk.CountCalls("LoadRewardedAd unit"), 2);
  Run(2);
  EXPECT_EQ(sdk.CountCalls("LoadRewardedAd unit"), 3);
}

struct CloseCase {
  const char* name;
  bool withLoadNext;
  bool displayFails;
  bool expectedArgument;
  int expectedLoads;
};
void PrintTo(const CloseCase& row, std::ostream* os) {
  *os << row.name;
}

class InterstitialCloseTest : public AdUnitControllerTest,
                              public ::testing::WithParamInterface<CloseCase> {};

TEST_P(InterstitialCloseTest, ReportsOnceAndReloadsAsTold) {
  const auto& c = GetParam();
  InterstitialAdController unit(sdk, engine.tasks(), "unit");
  Run(1);
  sdk.FinishLoad(AdFormat::Interstitial, "unit", true);
  sdk.ClearCalls();

  std::vector<bool> reports;
  unit.ShowInterstitialAd([&](bool shown) { reports.push_back(shown); }, c.withLoadNext);
  EXPECT_EQ(sdk.Calls(), std::vector<std::string>{"ShowInterstitial unit"});
  EXPECT_TRUE(reports.empty()) << "nothing is reported until the SDK says how it went";

  if (c.displayFails) {
    sdk.RaiseDisplayFailed(AdFormat::Interstitial, "unit");
  } else {
    sdk.RaiseDisplayed(AdFormat::Interstitial, "unit");
    sdk.RaiseHidden(AdFormat::Interstitial, "unit");
  }
  EXPECT_EQ(reports, std::vector<bool>{c.expectedArgument});
  EXPECT_EQ(sdk.CountCalls("LoadInterstitial unit"), 0) << "reloads wait for a later frame";
  Run(1);
  EXPECT_EQ(sdk.CountCalls("LoadInterstitial unit"), c.expectedLoads);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, InterstitialCloseTest,
    ::testing::Values(CloseCase{"HiddenReloads", true, false, true, 1},
                      CloseCase{"HiddenWithoutLoadNextStays", false, false, true, 0},
                      CloseCase{"DisplayFailureReloads", true, true, false, 1},
                      CloseCase{"DisplayFailureReloadsEvenWithoutLoadNext", false, true, false, 1}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(AdUnitControllerTest, InterstitialNotReadyReportsFalseAtOnceAndStartsNoLoad) {
  InterstitialAdController unit(sdk, engine.tasks(), "unit");
  Run(1);
  sdk.ClearCalls();
  std::vector<bool> reports;
  unit.ShowInterstitialAd([&](bool shown) { reports.push_back(shown); }, true);
  EXPECT_EQ(reports, std::vector<bool>{false});
  Run(100);
  EXPECT_TRUE(sdk.Calls().empty());
  EXPECT_EQ(log.Count("-->> ShowInterstitialAd"), 1);
}

TEST_F(AdUnitControllerTest, ARewardedInterstitialCountsAsReadyButThePlainFormatIsShown) {
  InterstitialAdController interstitial(sdk, engine.tasks(), "inter");
  RewardedAdController rewarded(sdk, engine.tasks(), "reward");
  EXPECT_FALSE(interstitial.IsAdReady());
  EXPECT_FALSE(rewarded.IsAdReady());
  sdk.SetRewardedInterstitialReady("inter", true);
  sdk.SetRewardedInterstitialReady("reward", true);
  EXPECT_TRUE(interstitial.IsAdReady());
  EXPECT_TRUE(rewarded.IsAdReady());

  sdk.ClearCalls();
  interstitial.ShowInterstitialAd({}, true);
  rewarded.ShowRewardedAd({});
  EXPECT_EQ(sdk.Calls(),
            (std::vector<std::string>{"ShowInterstitial inter", "ShowRewardedAd reward"}));
}

TEST_F(AdUnitControllerTest, ReadinessIsPerUnitKey) {
  InterstitialAdController unit(sdk, engine.tasks(), "mine");
  sdk.SetReady(AdFormat::Interstitial, "other", true);
  sdk.SetRewardedInterstitialReady("other", true);
  EXPECT_FALSE(unit.IsAdReady());
  sdk.SetReady(AdFormat::Interstitial, "mine", true);
  EXPECT_TRUE(unit.IsAdReady());
}

TEST_F(AdUnitControllerTest, RewardedReportsTheRewardANotReadyShowAndTheEndOfTheAd) {
  RewardedAdController unit(sdk, engine.tasks(), "unit");
  Run(1);
  std::vector<std::string> reports;
  auto earned = [&](bool value) { reports.push_back(value ? "reward" : "not ready"); };
  auto closed = [&](bool hidden) { reports.push_back(hidden ? "hidden" : "display failed"); };

  unit.ShowRewardedAd(earned, closed);
  EXPECT_EQ(reports, std::vector<std::string>{"not ready"});

  reports.clear();
  sdk.FinishLoad(AdFormat::Rewarded, "unit", true);
  unit.ShowRewardedAd(earned, closed);
  sdk.RaiseDisplayed(AdFormat::Rewarded, "unit");
  sdk.RaiseHidden(AdFormat::Rewarded, "unit");
  EXPECT_EQ(reports, std::vector<std::string>{"hidden"}) << "closed before the reward";

  reports.clear();
  sdk.FinishLoad(AdFormat::Rewarded, "unit", true);
  unit.ShowRewardedAd(earned, closed);
  sdk.RaiseDisplayFailed(AdFormat::Rewarded, "unit");
  EXPECT_EQ(reports, std::vector<std::string>{"display failed"});

  reports.clear();
  sdk.FinishLoad(AdFormat::Rewarded, "unit", true);
  unit.ShowRewardedAd(earned, closed);
  sdk.RaiseReward("unit");
  sdk.RaiseHidden(AdFormat::Rewarded, "unit");
  EXPECT_EQ(reports, (std::vector<std::string>{"reward", "hidden"}));
  EXPECT_EQ(log.Count("-->> ShowRewardedAd"), 4);

  reports.clear();
  sdk.FinishLoad(AdFormat::Rewarded, "unit", true);
  unit.ShowRewardedAd(earned);  // no end callback: the reward alone reports
  sdk.RaiseReward("unit");
  sdk.RaiseHidden(AdFormat::Rewarded, "unit");
  EXPECT_EQ(reports, std::vector<std::string>{"reward"});
}

TEST_F(AdUnitControllerTest, ANewShowRequestReplacesTheStoredCallback) {
  RewardedAdController unit(sdk, engine.tasks(), "unit");
  int first = 0, second = 0;
  sdk.SetReady(AdFormat::Rewarded, "unit", true);
  unit.ShowRewardedAd([&](bool) { ++first; });
  sdk.SetReady(AdFormat::Rewarded, "unit", true);
  unit.ShowRewardedAd([&](bool) { ++second; });
  sdk.RaiseReward("unit");
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(AdUnitControllerTest, BannerIsCreatedHiddenAndShownOrHiddenOnce) {
  BannerAdController banner(sdk, "unit");
  EXPECT_EQ(sdk.Calls(), (std::vector<std::string>{
                             "CreateBanner unit BottomCenter",
                             "SetBannerBackgroundColor unit 0.000000,0.000000,0.000000,0.000000",
                             "HideBanner unit"}));
  sdk.ClearCalls();
  banner.HideBanner();
  EXPECT_TRUE(sdk.Calls().empty()) << "hiding a hidden banner asks nothing";
  banner.ShowBanner();
  banner.ShowBanner();
  banner.HideBanner();
  banner.HideBanner();
  banner.ShowBanner();
  EXPECT_EQ(sdk.Calls(),
            (std::vector<std::string>{"ShowBanner unit", "HideBanner unit", "ShowBanner unit"}));
  sdk.FinishLoad(AdFormat::Banner, "unit", false);
  Run(100);
  EXPECT_EQ(sdk.Calls().size(), 3u) << "banner loads are the SDK's business";
}

TEST_F(AdUnitControllerTest, AppOpenRequestsAtOnceAndAgainAfterFailureOrClose) {
  AppOpenAdController unit(sdk, clock, "open");
  EXPECT_TRUE(sdk.Calls().empty()) << "the constructor only subscribes";
  unit.LoadAd(5);
  EXPECT_EQ(sdk.CountCalls("LoadAppOpenAd open"), 1) << "the delay has no effect";

  unit.ShowAd();
  EXPECT_EQ(sdk.CountCalls("LoadAppOpenAd open"), 2) << "nothing ready: a load";
  sdk.FinishLoad(AdFormat::AppOpen, "open", false);
  EXPECT_EQ(sdk.CountCalls("LoadAppOpenAd open"), 3) << "failure: a new request at once";

  sdk.FinishLoad(AdFormat::AppOpen, "open", true);
  unit.ShowAd();
  EXPECT_EQ(sdk.CountCalls("ShowAppOpenAd open"), 1);
  sdk.RaiseHidden(AdFormat::AppOpen, "open");
  EXPECT_EQ(sdk.CountCalls("LoadAppOpenAd open"), 4);
}

TEST_F(AdUnitControllerTest, AppOpenSaysWhetherAnAdShowsAndReportsItsEndOnce) {
  AppOpenAdController unit(sdk, clock, "open");
  std::vector<std::string> ends;
  auto closed = [&](bool hidden) { ends.push_back(hidden ? "hidden" : "display failed"); };
  EXPECT_FALSE(unit.ShowAd(closed)) << "nothing ready";
  sdk.RaiseHidden(AdFormat::AppOpen, "open");
  EXPECT_TRUE(ends.empty()) << "no ad of this request was shown";

  sdk.SetReady(AdFormat::AppOpen, "open", true);
  EXPECT_TRUE(unit.ShowAd(closed));
  sdk.RaiseHidden(AdFormat::AppOpen, "open");
  sdk.RaiseHidden(AdFormat::AppOpen, "open");
  EXPECT_EQ(ends, std::vector<std::string>{"hidden"});

  sdk.SetReady(AdFormat::AppOpen, "open", true);
  EXPECT_TRUE(unit.ShowAd(closed));
  sdk.RaiseDisplayFailed(AdFormat::AppOpen, "open");
  EXPECT_EQ(ends, (std::vector<std::string>{"hidden", "display failed"}));
}

TEST_F(AdUnitControllerTest, AppOpenLoadLogsRealTimeAndRaisesTheFacadesEvent) {
  AppOpenAdController unit(sdk, clock, "open");
  sdk.FinishLoad(AdFormat::AppOpen, "open", true);  // no event handed over yet: just the log
  Platform::Event<> loaded;
  int raised = 0;
  loaded.Add([&] { ++raised; });
  unit.OnOpenAdLoadedOnStart = &loaded;
  clock.Advance(2.5);
  sdk.FinishLoad(AdFormat::AppOpen, "open", true);
  EXPECT_EQ(raised, 1);
  bool found = false;
  for (const auto& line : log.Lines()) {
    if (line.text == "LOADED -> 2.5") {
      found = true;
      EXPECT_EQ(line.level, Platform::LogLevel::Warning);
    }
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(log.Count("LOADED -> 0"), 1);
}

TEST_F(AdUnitControllerTest, ADestroyedControllerNoLongerListensOrLoads) {
  {
    InterstitialAdController interstitial(sdk, engine.tasks(), "inter");
    RewardedAdController rewarded(sdk, engine.tasks(), "reward");
    BannerAdController banner(sdk, "banner");
    AppOpenAdController open(sdk, clock, "open");
  }
  sdk.ClearCalls();
  sdk.FinishLoad(AdFormat::Interstitial, "inter", false);
  sdk.RaiseHidden(AdFormat::Rewarded, "reward");
  sdk.FinishLoad(AdFormat::AppOpen, "open", false);
  Run(5);
  EXPECT_TRUE(sdk.Calls().empty());
}

}  // namespace
