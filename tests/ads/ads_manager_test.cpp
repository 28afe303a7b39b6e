#include "ads/ads_manager.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ads/utilities.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "support/fake_ad_sdk.h"
#include "support/scripted_random.h"

namespace {

using Template_28::Ads::AdsManager;
using Template_28::Testing::AdFormat;
using Template_28::Testing::FakeAdMediation;
using Template_28::Testing::FakeNativeAds;
using Template_28::Testing::ScriptedRandom;

constexpr float kStep = 1.0f / 32;  // exact in binary

std::string SdkKeyOfForm() {
  std::string key;
  const std::string pool = "Ab3Cd9Ef7Gh1";
  while (key.size() < 86) key += pool[key.size() % pool.size()];
  return key;
}

const std::string kSdkKey = SdkKeyOfForm();
const std::string kBanner = "0a1b2c3d4e5f6789";
const std::string kInter = "1111aaaa2222bbbb";
const std::string kReward = "3333cccc4444dddd";
const std::string kOpen = "5555eeee6666ffff";

class AdsManagerTest : public ::testing::Test {
 protected:
  AdsManagerTest() : engine(MakeServices()) {
    engine.BeginSceneLoad();
    ads = &engine.CreateObject("AdsManager").AddComponent<AdsManager>();
    ads->sdkKey = kSdkKey;
    ads->bannerAdKey = kBanner;
    ads->interstitialAdKey = kInter;
    ads->rewardedAdKey = kReward;
    ads->appOpenAdKey = kOpen;
  }
  ~AdsManagerTest() override { engine.Shutdown(); }

  Platform::Services MakeServices() {
    Platform::Services s;
    s.clock = &clock;
    s.random = &random;
    s.adMediation = &sdk;
    s.nativeAds = &native;
    return s;
  }

  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kStep) engine.RunFrame(kStep);
  }

  // Loads the scene and runs the start-up task until it has asked the
  // mediation SDK to initialise.
  void StartUp() {
    engine.EndSceneLoad();
    Run(0.25);
  }

  // Start-up plus the mediation SDK reporting in and the first loads made.
  void StartAndInitialise() {
    StartUp();
    sdk.CompleteInitialization();
    Run(0.25);
  }

  // The seconds of the latest "CALT -> " line, or a negative number.
  std::string LastCalt() const {
    std::string last;
    for (const auto& line : log.Lines()) {
      if (line.text.rfind("CALT -> ", 0) == 0) last = line.text.substr(8);
    }
    return last;
  }

  Platform::ManualClock clock;
  ScriptedRandom random;
  FakeAdMediation sdk;
  FakeNativeAds native;
  Platform::LogCapture log;
  Platform::Engine engine;
  AdsManager* ads = nullptr;
};

TEST_F(AdsManagerTest, StartsNativeAdsAtOnceAndMediationAfterATenthOfASecond) {
  engine.EndSceneLoad();
  engine.RunFrame(kStep);  // Start: the start-up task's first steps
  EXPECT_EQ(native.InitializeCalls(), 1);
  EXPECT_EQ(sdk.OnSdkInitializedEvent.Count(), 1u);
  for (int frame = 0; frame < 3; ++frame) engine.RunFrame(kStep);  // 0.09375 s after Start
  EXPECT_TRUE(sdk.Calls().empty());
  engine.RunFrame(kStep);
  EXPECT_EQ(sdk.Calls(), (std::vector<std::string>{"SetSdkKey", "InitializeSdk"}));
  EXPECT_EQ(sdk.SdkKey(), kSdkKey);
  EXPECT_FALSE(ads->IsInitialized());
  EXPECT_FALSE(ads->IsNativeAdsInitialized());

  native.CompleteInitialization("adapters ready");
  EXPECT_TRUE(ads->IsNativeAdsInitialized());
  EXPECT_EQ(log.Count("NTV INIT -> adapters ready"), 1);
  EXPECT_FALSE(ads->IsInitialized()) << "the two SDKs are independent";
}

TEST_F(AdsManagerTest, MediationReportBuildsTheUnitsInOrderAndAsksForAnAppOpenAd) {
  StartUp();
  sdk.ClearCalls();
  sdk.CompleteInitialization(false);  // the outcome is not looked at
  EXPECT_TRUE(ads->IsInitialized());
  EXPECT_EQ(sdk.Calls(),
            (std::vector<std::string>{
                "CreateBanner " + kBanner + " BottomCenter",
                "SetBannerBackgroundColor " + kBanner + " 0.000000,0.000000,0.000000,0.000000",
                "HideBanner " + kBanner, "LoadAppOpenAd " + kOpen}));
  sdk.ClearCalls();
  engine.RunFrame(kStep);
  EXPECT_EQ(sdk.Calls(),
            (std::vector<std::string>{"LoadInterstitial " + kInter, "LoadRewardedAd " + kReward}));

  sdk.ClearCalls();
  sdk.CompleteInitialization();
  Run(1);
  EXPECT_TRUE(sdk.Calls().empty()) << "a second report builds nothing";
}

TEST_F(AdsManagerTest, EveryAppOpenLoadRaisesOnOpenAdLoadedOnStart) {
  StartAndInitialise();
  int raised = 0;
  ads->OnOpenAdLoadedOnStart.Add([&] { ++raised; });
  sdk.FinishLoad(AdFormat::AppOpen, kOpen, true);
  EXPECT_EQ(raised, 1);
  sdk.FinishLoad(AdFormat::AppOpen, kOpen, false);
  sdk.FinishLoad(AdFormat::AppOpen, kOpen, true);
  EXPECT_EQ(raised, 2);
}

TEST_F(AdsManagerTest, BannerCallsBeforeInitialisationAreDroppedNotRemembered) {
  StartUp();
  ads->ShowBanner();
  ads->HideBanner();
  ads->ShowBanner();
  sdk.CompleteInitialization();
  EXPECT_EQ(sdk.CountCalls("ShowBanner " + kBanner), 0);
  ads->ShowBanner();
  ads->ShowBanner();
  EXPECT_EQ(sdk.CountCalls("ShowBanner " + kBanner), 1);
  ads->HideBanner();
  ads->HideBanner();
  EXPECT_EQ(sdk.CountCalls("HideBanner " + kBanner), 2) << "one at creation, one now";
}

TEST_F(AdsManagerTest, UnitOperationsBeforeInitialisationDoNothing) {
  StartUp();
  sdk.ClearCalls();
  ads->ShowAppOpenAd();
  ads->LoadAppOpenAd();
  ads->LoadInterstitialAd();
  EXPECT_FALSE(ads->IsInterstitialReady());
  EXPECT_FALSE(ads->IsRewardedReady());
  Run(1);
  EXPECT_TRUE(sdk.Calls().empty());
}

TEST_F(AdsManagerTest, ReadinessAndLoadsGoToTheUnitsOnceInitialised) {
  StartAndInitialise();
  EXPECT_FALSE(ads->IsInterstitialReady());
  sdk.SetReady(AdFormat::Interstitial, kInter, true);
  sdk.SetReady(AdFormat::Rewarded, kReward, true);
  EXPECT_TRUE(ads->IsInterstitialReady());
  EXPECT_TRUE(ads->IsRewardedReady());
  sdk.ClearCalls();
  ads->LoadInterstitialAd();
  ads->LoadAppOpenAd();
  EXPECT_EQ(sdk.Calls(), std::vector<std::string>{"LoadAppOpenAd " + kOpen});
  engine.RunFrame(kStep);
  EXPECT_EQ(sdk.CountCalls("LoadInterstitial " + kInter), 1);
}

TEST_F(AdsManagerTest, ReturnFromBackgroundAsksForAnAppOpenAdOnlyOnceInitialised) {
  StartUp();
  sdk.ClearCalls();
  engine.NotifyApplicationPause(true);
  engine.NotifyApplicationPause(false);
  EXPECT_TRUE(sdk.Calls().empty()) << "before initialisation";

  sdk.CompleteInitialization();
  sdk.ClearCalls();
  engine.NotifyApplicationPause(true);
  EXPECT_TRUE(sdk.Calls().empty()) << "pausing does nothing";
  engine.NotifyApplicationPause(false);
  EXPECT_EQ(sdk.Calls(), std::vector<std::string>{"LoadAppOpenAd " + kOpen}) << "none ready";
  sdk.SetReady(AdFormat::AppOpen, kOpen, true);
  engine.NotifyApplicationPause(false);
  EXPECT_EQ(sdk.CountCalls("ShowAppOpenAd " + kOpen), 1);
  EXPECT_EQ(log.Count("CALT -> "), 0) << "the frequency rule is not involved";
}

enum class After { Nothing, Hidden, DisplayFailed, Reward };

// One row of the interstitial table: what stands before the request, and
// what the SDK does after it.
struct InterstitialRow {
  const char* name;
  bool initialise;
  bool earlierRequest;  // a request before, so the run's first pass is used up
  double wallSeconds;   // since start-up, at the request
  bool ready;
  After after;
  int runsInsideCall;
  int runsInTotal;
  bool reachesUnit;
  bool movesLastAdsShown;
};
void PrintTo(const InterstitialRow& row, std::ostream* os) {
  *os << row.name;
}

class ShowInterstitialAdTable : public AdsManagerTest,
                                public ::testing::WithParamInterface<InterstitialRow> {};

TEST_P(ShowInterstitialAdTable, RunsTheContinuationExactlyOnceWhereTheRowSays) {
  const auto& row = GetParam();
  if (row.initialise) {
    StartAndInitialise();
  } else {
    StartUp();
  }
  if (row.earlierRequest) ads->ShowInterstitialAd({}, true);
  clock.ShiftWallClock(row.wallSeconds);
  sdk.SetReady(AdFormat::Interstitial, kInter, row.ready);
  log.Clear();
  sdk.ClearCalls();

  int runs = 0;
  ads->ShowInterstitialAd([&] { ++runs; }, true);
  EXPECT_EQ(runs, row.runsInsideCall);
  EXPECT_EQ(log.Count("-->> ShowInterstitialAd"), row.reachesUnit ? 1 : 0);
  EXPECT_EQ(sdk.CountCalls("ShowInterstitial " + kInter), row.reachesUnit && row.ready ? 1 : 0);

  for (int twice = 0; twice < 2; ++twice) {  // an SDK repeating itself changes nothing
    if (row.after == After::Hidden) sdk.RaiseHidden(AdFormat::Interstitial, kInter);
    if (row.after == After::DisplayFailed) sdk.RaiseDisplayFailed(AdFormat::Interstitial, kInter);
  }
  Run(0.5);
  EXPECT_EQ(runs, row.runsInTotal);

  if (!row.initialise) {
    EXPECT_EQ(log.Count("CALT -> "), 0) << "nothing is looked at before initialisation";
    return;
  }
  // A request at the same moment shows where lastAdsShown stands.
  ads->ShowInterstitialAd({}, true);
  EXPECT_EQ(LastCalt(),
            row.movesLastAdsShown ? "0" : Template_28::Ads::Utilities::NumberText(row.wallSeconds));
}

const InterstitialRow kInterstitialRows[] = {
    {.name = "NotInitialised",
     .initialise = false,
     .earlierRequest = false,
     .wallSeconds = 10,
     .ready = true,
     .after = After::Nothing,
     .runsInsideCall = 1,
     .runsInTotal = 1,
     .reachesUnit = false,
     .movesLastAdsShown = false},
    {.name = "HeldBackWithinAdsDelay",
     .initialise = true,
     .earlierRequest = true,
     .wallSeconds = 2,
     .ready = true,
     .after = After::Nothing,
     .runsInsideCall = 1,
     .runsInTotal = 1,
     .reachesUnit = false,
     .movesLastAdsShown = false},
    {.name = "FirstRequestWithinAdsDelayPasses",
     .initialise = true,
     .earlierRequest = false,
     .wallSeconds = 1,
     .ready = true,
     .after = After::Hidden,
     .runsInsideCall = 0,
     .runsInTotal = 1,
     .reachesUnit = true,
     .movesLastAdsShown = true},
    {.name = "ExactlyAdsDelayPasses",
     .initialise = true,
     .earlierRequest = true,
     .wallSeconds = 5,
     .ready = true,
     .after = After::Hidden,
     .runsInsideCall = 0,
     .runsInTotal = 1,
     .reachesUnit = true,
     .movesLastAdsShown = true},
    {.name = "NotReady",
     .initialise = true,
     .earlierRequest = false,
     .wallSeconds = 10,
     .ready = false,
     .after = After::Nothing,
     .runsInsideCall = 1,
     .runsInTotal = 1,
     .reachesUnit = true,
     .movesLastAdsShown = false},
    {.name = "ShownAndClosed",
     .initialise = true,
     .earlierRequest = true,
     .wallSeconds = 10,
     .ready = true,
     .after = After::Hidden,
     .runsInsideCall = 0,
     .runsInTotal = 1,
     .reachesUnit = true,
     .movesLastAdsShown = true},
    {.name = "FailedToDisplay",
     .initialise = true,
     .earlierRequest = true,
     .wallSeconds = 10,
     .ready = true,
     .after = After::DisplayFailed,
     .runsInsideCall = 0,
     .runsInTotal = 1,
     .reachesUnit = true,
     .movesLastAdsShown = false},
};

INSTANTIATE_TEST_SUITE_P(Rows, ShowInterstitialAdTable, ::testing::ValuesIn(kInterstitialRows),
                         [](const auto& row) { return std::string(row.param.name); });

struct RewardedRow {
  const char* name;
  bool initialise;
  bool earlierRequest;
  double wallSeconds;
  float draw;  // the chance rule's random value
  bool interstitialReady;
  bool rewardedReady;
  std::vector<After> afterwards;  // rewarded events, or Hidden of the interstitial
  bool interstitialPath;
  int runsInsideCall;
  int runsInTotal;
  int declinedInTotal;  // the failure continuation: a rewarded ad closed before its reward
  bool reachesRewardedUnit;
  bool reachesInterstitialUnit;
  bool drawsChance;
  // Any full-screen ad that closes, rewarded or not, starts adsDelay anew.
  bool movesLastAdsShown;
};
void PrintTo(const RewardedRow& row, std::ostream* os) {
  *os << row.name;
}

class ShowRewardedAdTable : public AdsManagerTest,
                            public ::testing::WithParamInterface<RewardedRow> {};

TEST_P(ShowRewardedAdTable, RunsTheSuccessOrTheFailureContinuationWhereTheRowSays) {
  const auto& row = GetParam();
  if (row.initialise) {
    StartAndInitialise();
  } else {
    StartUp();
  }
  if (row.earlierRequest) ads->ShowInterstitialAd({}, true);
  clock.ShiftWallClock(row.wallSeconds);
  sdk.SetReady(AdFormat::Interstitial, kInter, row.interstitialReady);
  sdk.SetReady(AdFormat::Rewarded, kReward, row.rewardedReady);
  random.Script({row.draw});
  const int drawsBefore = random.Draws();
  log.Clear();
  sdk.ClearCalls();

  int success = 0, failure = 0;
  ads->ShowRewardedAd([&] { ++success; }, [&] { ++failure; });
  EXPECT_EQ(success, row.runsInsideCall);
  EXPECT_EQ(random.Draws() - drawsBefore, row.drawsChance ? 1 : 0);
  EXPECT_EQ(log.Count("-->> ShowRewardedAd"), row.reachesRewardedUnit ? 1 : 0);
  EXPECT_EQ(log.Count("-->> ShowInterstitialAd"), row.reachesInterstitialUnit ? 1 : 0);

  for (After event : row.afterwards) {
    const AdFormat format = row.interstitialPath ? AdFormat::Interstitial : AdFormat::Rewarded;
    const std::string& key = row.interstitialPath ? kInter : kReward;
    if (event == After::Hidden) sdk.RaiseHidden(format, key);
    if (event == After::DisplayFailed) sdk.RaiseDisplayFailed(format, key);
    if (event == After::Reward) sdk.RaiseReward(kReward);
  }
  Run(0.5);
  EXPECT_EQ(success, row.runsInTotal);
  EXPECT_EQ(failure, row.declinedInTotal);
  if (!row.initialise) return;

  ads->ShowInterstitialAd({}, true);
  EXPECT_EQ(LastCalt(),
            row.movesLastAdsShown ? "0" : Template_28::Ads::Utilities::NumberText(row.wallSeconds));
}

const RewardedRow kRewardedRows[] = {
    {.name = "NotInitialised",
     .initialise = false,
     .earlierRequest = false,
     .wallSeconds = 10,
     .draw = 0.5f,
     .interstitialReady = true,
     .rewardedReady = true,
     .afterwards = {},
     .interstitialPath = false,
     .runsInsideCall = 1,
     .runsInTotal = 1,
     .declinedInTotal = 0,
     .reachesRewardedUnit = false,
     .reachesInterstitialUnit = false,
     .drawsChance = false,
     .movesLastAdsShown = false},
    {.name = "HeldBackWithinAdsDelay",
     .initialise = true,
     .earlierRequest = true,
     .wallSeconds = 2,
     .draw = 0.5f,
     .interstitialReady = true,
     .rewardedReady = true,
     .afterwards = {},
     .interstitialPath = false,
     .runsInsideCall = 1,
     .runsInTotal = 1,
     .declinedInTotal = 0,
     .reachesRewardedUnit = false,
     .reachesInterstitialUnit = false,
     .drawsChance = false,
     .movesLastAdsShown = false},
    {.name = "FirstRequestChanceInterstitialIsHeldBackTheSecondTime",
     .initialise = true,
     .earlierRequest = false,
     .wallSeconds = 1,
     .draw = 0.9f,
     .interstitialReady = true,
     .rewardedReady = true,
     .afterwards = {},
     .interstitialPath = true,
     .runsInsideCall = 1,
     .runsInTotal = 1,
     .declinedInTotal = 0,
     .reachesRewardedUnit = false,
     .reachesInterstitialUnit = false,
     .drawsChance = true,
     .movesLastAdsShown = false},
    {.name = "ChanceInterstitialShownAndClosed",
     .initialise = true,
     .earlierRequest = true,
     .wallSeconds = 10,
     .draw = 0.9f,
     .interstitialReady = true,
     .rewardedReady = true,
     .afterwards = {After::Hidden},
     .interstitialPath = true,
     .runsInsideCall = 0,
     .runsInTotal = 1,
     .declinedInTotal = 0,
     .reachesRewardedUnit = false,
     .reachesInterstitialUnit = true,
     .drawsChance = true,
     .movesLastAdsShown = true},
    {.name = "ChanceInterstitialNotReady",
     .initialise = true,
     .earlierRequest = true,
     .wallSeconds = 10,
     .draw = 0.9f,
     .interstitialReady = false,
     .rewardedReady = true,
     .afterwards = {},
     .interstitialPath = true,
     .runsInsideCall = 1,
     .runsInTotal = 1,
     .declinedInTotal = 0,
     .reachesRewardedUnit = false,
     .reachesInterstitialUnit = true,
     .drawsChance = true,
     .movesLastAdsShown = false},
    {.name = "ChanceInterstitialFailedToDisplay",
     .initialise = true,
     .earlierRequest = true,
     .wallSeconds = 10,
     .draw = 0.9f,
     .interstitialReady = true,
     .rewardedReady = true,
     .afterwards = {After::DisplayFailed},
     .interstitialPath = true,
     .runsInsideCall = 0,
     .runsInTotal = 1,
     .declinedInTotal = 0,
     .reachesRewardedUnit = false,
     .reachesInterstitialUnit = true,
     .drawsChance = true,
     .movesLastAdsShown = false},
    {.name = "FirstRequestChanceRewardedIsShown",
     .initialise = true,
     .earlierRequest = false,
     .wallSeconds = 1,
     .draw = 0.5f,
     .interstitialReady = true,
     .rewardedReady = true,
     .afterwards = {After::Reward, After::Hidden},
     .interstitialPath = false,
     .runsInsideCall = 0,
     .runsInTotal = 1,
     .declinedInTotal = 0,
     .reachesRewardedUnit = true,
     .reachesInterstitialUnit = false,
     .drawsChance = true,
     .movesLastAdsShown = true},
    {.name = "DrawEqualToTheChancePicksRewarded",
     .initialise = true,
     .earlierRequest = true,
     .wallSeconds = 10,
     .draw = 0.8f,
     .interstitialReady = true,
     .rewardedReady = true,
     .afterwards = {After::Reward, After::Hidden},
     .interstitialPath = false,
     .runsInsideCall = 0,
     .runsInTotal = 1,
     .declinedInTotal = 0,
     .reachesRewardedUnit = true,
     .reachesInterstitialUnit = false,
     .drawsChance = true,
     .movesLastAdsShown = true},
    {.name = "RewardedNotReady",
     .initialise = true,
     .earlierRequest = true,
     .wallSeconds = 10,
     .draw = 0.5f,
     .interstitialReady = true,
     .rewardedReady = false,
     .afterwards = {},
     .interstitialPath = false,
     .runsInsideCall = 1,
     .runsInTotal = 1,
     .declinedInTotal = 0,
     .reachesRewardedUnit = true,
     .reachesInterstitialUnit = false,
     .drawsChance = true,
     .movesLastAdsShown = false},
    {.name = "RewardReportedTwiceRunsOnce",
     .initialise = true,
     .earlierRequest = true,
     .wallSeconds = 10,
     .draw = 0.5f,
     .interstitialReady = true,
     .rewardedReady = true,
     .afterwards = {After::Reward, After::Reward, After::Hidden},
     .interstitialPath = false,
     .runsInsideCall = 0,
     .runsInTotal = 1,
     .declinedInTotal = 0,
     .reachesRewardedUnit = true,
     .reachesInterstitialUnit = false,
     .drawsChance = true,
     .movesLastAdsShown = true},
    {.name = "ClosedBeforeTheReward",
     .initialise = true,
     .earlierRequest = true,
     .wallSeconds = 10,
     .draw = 0.5f,
     .interstitialReady = true,
     .rewardedReady = true,
     .afterwards = {After::Hidden},
     .interstitialPath = false,
     .runsInsideCall = 0,
     .runsInTotal = 0,
     .declinedInTotal = 1,
     .reachesRewardedUnit = true,
     .reachesInterstitialUnit = false,
     .drawsChance = true,
     .movesLastAdsShown = true},
    {.name = "FailedToDisplay",
     .initialise = true,
     .earlierRequest = true,
     .wallSeconds = 10,
     .draw = 0.5f,
     .interstitialReady = true,
     .rewardedReady = true,
     .afterwards = {After::DisplayFailed},
     .interstitialPath = false,
     .runsInsideCall = 0,
     .runsInTotal = 1,
     .declinedInTotal = 0,
     .reachesRewardedUnit = true,
     .reachesInterstitialUnit = false,
     .drawsChance = true,
     .movesLastAdsShown = false},
};

INSTANTIATE_TEST_SUITE_P(Rows, ShowRewardedAdTable, ::testing::ValuesIn(kRewardedRows),
                         [](const auto& row) { return std::string(row.param.name); });

// One road of the continuation promise: requests made and what the SDK
// does, each followed by the continuations that must have run by then, in
// order ("A" done, "A-declined" declined).
enum class Op {
  Interstitial,  // ShowInterstitialAd
  Rewarded,      // ShowRewardedAd, with a failure continuation
  AppOpen,       // ShowAppOpenAd
  InterHidden,
  InterFailed,
  RewardEarned,
  RewardHidden,
  RewardFailed,
  AppOpenHidden,
  Later,        // adsDelay has passed and the units are ready again
  Grace,        // the wait for a reward reported after its ad closed is over
  StrayEvents,  // displayed, hidden, failed and reward with no ad shown
};
struct RoadStep {
  Op op;
  std::string expected;  // continuations run so far
};
struct RoadRow {
  const char* name;
  bool initialise;
  bool ready;
  float draw;  // the chance rule: <= 0.8 picks the rewarded ad
  std::vector<RoadStep> steps;
};
void PrintTo(const RoadRow& row, std::ostream* os) {
  *os << row.name;
}

class ContinuationRoads : public AdsManagerTest, public ::testing::WithParamInterface<RoadRow> {};

TEST_P(ContinuationRoads, EveryRequestGoesOnExactlyOnceInOrderAfterTheAdOnScreenIsGone) {
  const auto& row = GetParam();
  if (row.initialise) {
    StartAndInitialise();
  } else {
    StartUp();
  }
  auto makeReady = [&] {
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
      sdk.SetReady(format,
                   format == AdFormat::Interstitial ? kInter
                   : format == AdFormat::Rewarded   ? kReward
                                                    : kOpen,
                   row.ready);
    }
  };
  makeReady();
  random.Script({row.draw});
  std::string ran;
  char next = 'A';
  auto note = [&](std::string text) {
    return [&ran, text] { ran += (ran.empty() ? "" : " ") + text; };
  };
  for (const auto& step : row.steps) {
    const std::string name(1, next);
    switch (step.op) {
      case Op::Interstitial:
        ads->ShowInterstitialAd(note(name), true);
        ++next;
        break;
      case Op::Rewarded:
        ads->ShowRewardedAd(note(name), note(name + "-declined"));
        ++next;
        break;
      case Op::AppOpen:
        ads->ShowAppOpenAd();
        break;
      case Op::InterHidden:
        sdk.RaiseHidden(AdFormat::Interstitial, kInter);
        break;
      case Op::InterFailed:
        sdk.RaiseDisplayFailed(AdFormat::Interstitial, kInter);
        break;
      case Op::RewardEarned:
        sdk.RaiseReward(kReward);
        break;
      case Op::RewardHidden:
        sdk.RaiseHidden(AdFormat::Rewarded, kReward);
        break;
      case Op::RewardFailed:
        sdk.RaiseDisplayFailed(AdFormat::Rewarded, kReward);
        EXPECT_EQ(log.Count("REWARDED DISPLAY FAILED -> going on without it"), 1);
        break;
      case Op::AppOpenHidden:
        sdk.RaiseHidden(AdFormat::AppOpen, kOpen);
        break;
      case Op::Grace:
        Run(AdsManager::kLateRewardSeconds + kStep);
        break;
      case Op::StrayEvents:
        for (auto [format, key] :
             {std::pair{AdFormat::Interstitial, kInter}, std::pair{AdFormat::Rewarded, kReward},
              std::pair{AdFormat::AppOpen, kOpen}}) {
          sdk.RaiseDisplayed(format, key);
          sdk.RaiseHidden(format, key);
          sdk.RaiseDisplayFailed(format, key);
        }
        sdk.RaiseReward(kReward);
        break;
      case Op::Later:
        clock.ShiftWallClock(10);
        makeReady();
        random.Script({row.draw});
        break;
    }
    EXPECT_EQ(ran, step.expected) << "after step " << (&step - row.steps.data());
  }
  Run(0.5);
  EXPECT_EQ(ran, row.steps.back().expected) << "nothing runs later";
  EXPECT_EQ(ads->OwedContinuations(), 0);
  EXPECT_EQ(ads->Continuations().accepted, ads->Continuations().settled);
  EXPECT_FALSE(ads->IsFullScreenAdOnScreen());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, ContinuationRoads,
    ::testing::Values(
        RoadRow{"NoSdk", false, true, 0.5f, {{Op::Interstitial, "A"}, {Op::Rewarded, "A B"}}},
        RoadRow{"NotReady",
                true,
                false,
                0.5f,
                {{Op::Interstitial, "A"}, {Op::Later, "A"}, {Op::Rewarded, "A B"}}},
        RoadRow{"InterstitialShownAndClosedOnce",
                true,
                true,
                0.5f,
                {{Op::Interstitial, ""}, {Op::InterHidden, "A"}, {Op::InterHidden, "A"}}},
        RoadRow{"InterstitialDisplayFailure",
                true,
                true,
                0.5f,
                {{Op::Interstitial, ""}, {Op::InterFailed, "A"}, {Op::InterHidden, "A"}}},
        RoadRow{"RewardedGoesOnWhenClosedAfterTheReward",
                true,
                true,
                0.5f,
                {{Op::Rewarded, ""}, {Op::RewardEarned, ""}, {Op::RewardHidden, "A"}}},
        RoadRow{"RewardedClosedBeforeTheRewardDeclines",
                true,
                true,
                0.5f,
                {{Op::Rewarded, ""},
                 {Op::RewardHidden, ""},
                 {Op::Grace, "A-declined"},
                 {Op::RewardEarned, "A-declined"}}},
        // Some networks report the reward just after the close; the user
        // watched it, so it counts.
        RoadRow{"RewardReportedJustAfterTheCloseCounts",
                true,
                true,
                0.5f,
                {{Op::Rewarded, ""},
                 {Op::RewardHidden, ""},
                 {Op::RewardEarned, "A"},
                 {Op::RewardHidden, "A"},
                 {Op::Grace, "A"}}},
        RoadRow{"StrayEventsRunNothingAndLeaveTheNextRequestWhole",
                true,
                true,
                0.5f,
                {{Op::StrayEvents, ""},
                 {Op::Interstitial, ""},
                 {Op::InterHidden, "A"},
                 {Op::StrayEvents, "A"}}},
        RoadRow{"RewardedDisplayFailureGoesOnAtOnce",
                true,
                true,
                0.5f,
                {{Op::Rewarded, ""}, {Op::RewardFailed, "A"}, {Op::RewardHidden, "A"}}},
        RoadRow{
            "RewardedByChanceAnInterstitial",
            true,
            true,
            0.9f,
            {{Op::Later, ""}, {Op::Rewarded, ""}, {Op::RewardHidden, ""}, {Op::InterHidden, "A"}}},
        RoadRow{"OverlappingRequestsWaitAndGoOnInOrder",
                true,
                true,
                0.5f,
                {{Op::Interstitial, ""},
                 {Op::Interstitial, ""},
                 {Op::Rewarded, ""},
                 {Op::InterHidden, "A B C"},
                 {Op::Later, "A B C"},
                 {Op::Interstitial, "A B C"},
                 {Op::InterHidden, "A B C D"}}},
        RoadRow{"OverlappingRequestsAfterADisplayFailure",
                true,
                true,
                0.5f,
                {{Op::Interstitial, ""}, {Op::Interstitial, ""}, {Op::InterFailed, "A B"}}},
        RoadRow{"RequestDuringARewardedAd",
                true,
                true,
                0.5f,
                {{Op::Rewarded, ""},
                 {Op::Interstitial, ""},
                 {Op::RewardEarned, ""},
                 {Op::InterHidden, ""},
                 {Op::RewardHidden, "A B"}}},
        RoadRow{"RequestDuringARewardedAdClosedEarly",
                true,
                true,
                0.5f,
                {{Op::Rewarded, ""},
                 {Op::Rewarded, ""},
                 {Op::RewardHidden, ""},
                 {Op::Interstitial, ""},
                 {Op::Grace, "A-declined B C"}}},
        RoadRow{"RequestDuringAnAppOpenAd",
                true,
                true,
                0.5f,
                {{Op::AppOpen, ""},
                 {Op::Interstitial, ""},
                 {Op::AppOpen, ""},
                 {Op::AppOpenHidden, "A"}}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(AdsManagerTest, NoSecondFullScreenAdIsAskedForWhileOneIsOnScreen) {
  StartAndInitialise();
  sdk.SetReady(AdFormat::Interstitial, kInter, true);
  sdk.SetReady(AdFormat::Rewarded, kReward, true);
  sdk.SetReady(AdFormat::AppOpen, kOpen, true);
  random.Script({0.5f});
  ads->ShowRewardedAd({}, {});
  sdk.ClearCalls();
  ads->ShowInterstitialAd({}, true);
  ads->ShowAppOpenAd();
  engine.NotifyApplicationPause(false);
  for (const auto& call : sdk.Calls()) EXPECT_EQ(call.rfind("Show", 0), std::string::npos) << call;
  EXPECT_EQ(log.Count("-->> ShowInterstitialAd"), 0) << "the request did not reach the unit";
}

TEST_F(AdsManagerTest, ReturnFromBackgroundKeepsAdsDelayAfterAnyFullScreenAd) {
  StartAndInitialise();
  struct Closing {
    AdFormat format;
    const std::string& key;
  };
  random.Script({0.5f});
  for (const Closing& last :
       {Closing{AdFormat::Interstitial, kInter}, Closing{AdFormat::Rewarded, kReward},
        Closing{AdFormat::AppOpen, kOpen}}) {
    sdk.SetReady(last.format, last.key, true);
    if (last.format == AdFormat::Interstitial) ads->ShowInterstitialAd({}, true);
    if (last.format == AdFormat::Rewarded) ads->ShowRewardedAd({}, {});
    if (last.format == AdFormat::AppOpen) ads->ShowAppOpenAd();
    sdk.RaiseHidden(last.format, last.key);

    sdk.SetReady(AdFormat::AppOpen, kOpen, true);
    sdk.ClearCalls();
    clock.ShiftWallClock(4.5);
    engine.NotifyApplicationPause(false);
    EXPECT_EQ(sdk.CountCalls("ShowAppOpenAd " + kOpen), 0) << "4.5 s after a closed ad";
    EXPECT_TRUE(log.Contains("OPEN AD HELD BACK -> 4.5"));
    clock.ShiftWallClock(0.5);
    engine.NotifyApplicationPause(false);
    EXPECT_EQ(sdk.CountCalls("ShowAppOpenAd " + kOpen), 1) << "adsDelay after it";
    sdk.RaiseHidden(AdFormat::AppOpen, kOpen);
    clock.ShiftWallClock(10);
  }
}

// The full-screen ad that closed last, and how it came.
enum class Closed { AppOpenAtStart, AppOpenOnReturn, Rewarded, Interstitial };
struct SpacingRow {
  const char* name;
  Closed closed;
};
void PrintTo(const SpacingRow& row, std::ostream* os) {
  *os << row.name;
}

class SpacingAfterAnyFullScreenAd : public AdsManagerTest,
                                    public ::testing::WithParamInterface<SpacingRow> {};

TEST_P(SpacingAfterAnyFullScreenAd, NoFullScreenAdFollowsWithinAdsDelayNotEvenTheFirstOfTheRun) {
  StartAndInitialise();
  random.Script({0.5f, 0.9f});
  switch (GetParam().closed) {
    case Closed::AppOpenAtStart:
      sdk.SetReady(AdFormat::AppOpen, kOpen, true);
      ads->ShowAppOpenAd();
      sdk.RaiseHidden(AdFormat::AppOpen, kOpen);
      break;
    case Closed::AppOpenOnReturn:
      clock.ShiftWallClock(10);
      sdk.SetReady(AdFormat::AppOpen, kOpen, true);
      engine.NotifyApplicationPause(true);
      engine.NotifyApplicationPause(false);
      sdk.RaiseHidden(AdFormat::AppOpen, kOpen);
      break;
    case Closed::Rewarded:
      sdk.SetReady(AdFormat::Rewarded, kReward, true);
      ads->ShowRewardedAd({}, {});
      sdk.RaiseReward(kReward);
      sdk.RaiseHidden(AdFormat::Rewarded, kReward);
      break;
    case Closed::Interstitial:
      sdk.SetReady(AdFormat::Interstitial, kInter, true);
      ads->ShowInterstitialAd({}, true);
      sdk.RaiseHidden(AdFormat::Interstitial, kInter);
      break;
  }
  ASSERT_FALSE(ads->IsFullScreenAdOnScreen());
  for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded}) {
    sdk.SetReady(format, format == AdFormat::Interstitial ? kInter : kReward, true);
  }
  sdk.ClearCalls();

  clock.ShiftWallClock(0.8);
  int runs = 0;
  ads->ShowInterstitialAd([&] { ++runs; }, true);
  EXPECT_EQ(runs, 1) << "goes on at once, without an ad";
  clock.ShiftWallClock(4);
  ads->ShowRewardedAd([&] { ++runs; }, {});
  EXPECT_EQ(runs, 2) << "4.8 s after the close";
  for (const auto& call : sdk.Calls()) EXPECT_EQ(call.rfind("Show", 0), std::string::npos) << call;

  clock.ShiftWallClock(0.2);
  ads->ShowInterstitialAd([&] { ++runs; }, true);
  EXPECT_EQ(sdk.CountCalls("ShowInterstitial " + kInter), 1) << "adsDelay after the close";
  EXPECT_EQ(runs, 2);
  sdk.RaiseHidden(AdFormat::Interstitial, kInter);
  EXPECT_EQ(runs, 3);
}

INSTANTIATE_TEST_SUITE_P(Rows, SpacingAfterAnyFullScreenAd,
                         ::testing::Values(SpacingRow{"AppOpenAtStart", Closed::AppOpenAtStart},
                                           SpacingRow{"AppOpenOnReturn", Closed::AppOpenOnReturn},
                                           SpacingRow{"Rewarded", Closed::Rewarded},
                                           SpacingRow{"Interstitial", Closed::Interstitial}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(AdsManagerTest, AnAdThatFailedToDisplayDoesNotHoldTheAppOpenAdBack) {
  StartAndInitialise();
  sdk.SetReady(AdFormat::Interstitial, kInter, true);
  ads->ShowInterstitialAd({}, true);
  sdk.RaiseDisplayFailed(AdFormat::Interstitial, kInter);
  sdk.SetReady(AdFormat::AppOpen, kOpen, true);
  engine.NotifyApplicationPause(false);
  EXPECT_EQ(sdk.CountCalls("ShowAppOpenAd " + kOpen), 1);
}

TEST_F(AdsManagerTest, RequestsBeforeInitialisationLeaveTheFirstPassForLater) {
  StartUp();
  int runs = 0;
  ads->ShowInterstitialAd([&] { ++runs; }, true);
  ads->ShowRewardedAd([&] { ++runs; }, {});
  EXPECT_EQ(runs, 2);
  sdk.CompleteInitialization();
  clock.ShiftWallClock(1);
  sdk.SetReady(AdFormat::Interstitial, kInter, true);
  ads->ShowInterstitialAd([&] { ++runs; }, true);
  EXPECT_EQ(sdk.CountCalls("ShowInterstitial " + kInter), 1) << "still the run's first pass";
  EXPECT_EQ(runs, 2);
}

TEST_F(AdsManagerTest, WallClockSetBackHoldsAdsBackAndSetForwardLetsThemThrough) {
  StartAndInitialise();
  sdk.SetReady(AdFormat::Interstitial, kInter, true);
  ads->ShowInterstitialAd({}, true);
  sdk.RaiseHidden(AdFormat::Interstitial, kInter);  // lastAdsShown is now

  clock.ShiftWallClock(-3600);
  sdk.SetReady(AdFormat::Interstitial, kInter, true);
  sdk.ClearCalls();
  int runs = 0;
  ads->ShowInterstitialAd([&] { ++runs; }, true);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(LastCalt(), "-3600");
  clock.ShiftWallClock(3600 + 4);
  ads->ShowInterstitialAd([&] { ++runs; }, true);
  EXPECT_EQ(runs, 2) << "4 s after the close: still held back";
  EXPECT_EQ(sdk.CountCalls("ShowInterstitial " + kInter), 0);

  clock.ShiftWallClock(3600);
  ads->ShowInterstitialAd([&] { ++runs; }, true);
  EXPECT_EQ(sdk.CountCalls("ShowInterstitial " + kInter), 1) << "an hour ahead: through at once";
  EXPECT_EQ(runs, 2);
}

TEST_F(AdsManagerTest, CaltLogsTheElapsedSecondsInShortDecimalForm) {
  StartAndInitialise();
  clock.ShiftWallClock(2.5);
  ads->ShowInterstitialAd({}, true);
  EXPECT_EQ(LastCalt(), "2.5");
  for (const auto& line : log.Lines()) {
    if (line.text.rfind("CALT -> ", 0) == 0) {
      EXPECT_EQ(line.level, Platform::LogLevel::Info);
    }
  }
}

TEST_F(AdsManagerTest, NoKeyValueIsEverLogged) {
  StartAndInitialise();
  sdk.FinishLoad(AdFormat::Interstitial, kInter, false);
  sdk.FinishLoad(AdFormat::AppOpen, kOpen, true);
  ads->ShowInterstitialAd({}, true);
  ads->ShowRewardedAd({}, {});
  Run(3);
  for (const auto& line : log.Lines()) {
    for (const auto* key : {&kSdkKey, &kBanner, &kInter, &kReward, &kOpen}) {
      EXPECT_EQ(line.text.find(*key), std::string::npos) << line.text;
    }
  }
}

struct BadKeysRow {
  const char* name;
  std::string AdsManager::*field;
  std::string value;
  const char* setting;
};
void PrintTo(const BadKeysRow& row, std::ostream* os) {
  *os << row.name;
}

class BadAdKeys : public AdsManagerTest, public ::testing::WithParamInterface<BadKeysRow> {};

TEST_P(BadAdKeys, OneWarningNamesTheSettingAndAdsStayOffWhileTheAppWorks) {
  const auto& row = GetParam();
  ads->*(row.field) = row.value;
  StartUp();
  Run(1);

  int warnings = 0;
  for (const auto& line : log.Lines()) {
    if (line.level != Platform::LogLevel::Warning) continue;
    ++warnings;
    EXPECT_NE(line.text.find(row.setting), std::string::npos) << line.text;
    if (!row.value.empty()) {
      EXPECT_EQ(line.text.find(row.value), std::string::npos) << line.text;
    }
  }
  EXPECT_EQ(warnings, 1);
  EXPECT_TRUE(sdk.Calls().empty()) << "the mediation SDK is not started";
  EXPECT_NE(log.Lines().front().text.find("every ad stays off (native ones too)"),
            std::string::npos);
  EXPECT_EQ(native.InitializeCalls(), 0) << "no native ad either";

  sdk.CompleteInitialization();  // even a stray report
  native.CompleteInitialization("stray");
  EXPECT_FALSE(ads->IsInitialized());
  EXPECT_FALSE(ads->IsNativeAdsInitialized());
  int runs = 0;
  ads->ShowInterstitialAd([&] { ++runs; }, true);
  ads->ShowRewardedAd([&] { ++runs; }, {});
  ads->ShowBanner();
  engine.NotifyApplicationPause(false);
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(sdk.Calls().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BadAdKeys,
    ::testing::Values(
        BadKeysRow{"SdkKeyMissing", &AdsManager::sdkKey, "", "sdkKey"},
        BadKeysRow{"SdkKeyWithASpace", &AdsManager::sdkKey, kSdkKey.substr(1) + " ", "sdkKey"},
        BadKeysRow{"SdkKeyWithPunctuation", &AdsManager::sdkKey, kSdkKey.substr(1) + "+", "sdkKey"},
        BadKeysRow{"SdkKeyFarTooLong", &AdsManager::sdkKey, std::string(257, 'a'), "sdkKey"},
        BadKeysRow{"BannerKeyMissing", &AdsManager::bannerAdKey, "", "bannerAdKey"},
        BadKeysRow{"InterstitialKeyUpperCase", &AdsManager::interstitialAdKey, "1111AAAA2222BBBB",
                   "interstitialAdKey"},
        BadKeysRow{"RewardedKeyNotHex", &AdsManager::rewardedAdKey, "3333cccc4444dddg",
                   "rewardedAdKey"},
        BadKeysRow{"AppOpenKeyTooLong", &AdsManager::appOpenAdKey, "5555eeee6666ffff0",
                   "appOpenAdKey"}),
    [](const auto& row) { return std::string(row.param.name); });

// Keys of this family may carry '-' and '_', and their length is the
// network's business: each of these starts both SDKs.
TEST_F(AdsManagerTest, SdkKeysWithDashesUnderscoresOrAnotherLengthAreTaken) {
  for (const std::string& key :
       {kSdkKey.substr(0, 40) + "-" + kSdkKey.substr(41), kSdkKey.substr(0, 85) + "_",
        kSdkKey.substr(0, 60), std::string(256, 'z')}) {
    Platform::LogCapture quiet;
    FakeAdMediation mediation;
    FakeNativeAds nativeAds;
    Platform::Services services = MakeServices();
    services.adMediation = &mediation;
    services.nativeAds = &nativeAds;
    Platform::Engine other(services);
    other.BeginSceneLoad();
    auto& facade = other.CreateObject("AdsManager").AddComponent<AdsManager>();
    facade.sdkKey = key;
    facade.bannerAdKey = kBanner;
    facade.interstitialAdKey = kInter;
    facade.rewardedAdKey = kReward;
    facade.appOpenAdKey = kOpen;
    other.EndSceneLoad();
    for (int frame = 0; frame < 8; ++frame) other.RunFrame(kStep);
    for (const auto& line : quiet.Lines()) {
      EXPECT_NE(line.level, Platform::LogLevel::Warning) << line.text;
    }
    EXPECT_EQ(mediation.SdkKey(), key);
    EXPECT_EQ(nativeAds.InitializeCalls(), 1) << key;
    other.Shutdown();
  }
}

TEST_F(AdsManagerTest, AConfigWithoutKeysWarnsOnceNamingEverySetting) {
  ads->sdkKey.clear();
  ads->bannerAdKey.clear();
  ads->interstitialAdKey.clear();
  ads->rewardedAdKey.clear();
  ads->appOpenAdKey.clear();
  StartUp();
  Run(1);
  const auto lines = log.Lines();
  ASSERT_EQ(lines.size(), 1u);
  const auto& warning = lines.front();
  EXPECT_EQ(warning.level, Platform::LogLevel::Warning);
  for (const char* name :
       {"sdkKey", "bannerAdKey", "interstitialAdKey", "rewardedAdKey", "appOpenAdKey"}) {
    EXPECT_NE(warning.text.find(name), std::string::npos) << name;
  }
  EXPECT_TRUE(sdk.Calls().empty());
}

// Every listener the facade and its units hold on the mediation SDK.
std::size_t MediationListeners(const Platform::AdMediation& sdk) {
  auto fullscreen = [](const Platform::FullscreenAdEvents& e) {
    return e.OnAdLoadedEvent.Count() + e.OnAdLoadFailedEvent.Count() +
           e.OnAdDisplayedEvent.Count() + e.OnAdClickedEvent.Count() +
           e.OnAdRevenuePaidEvent.Count() + e.OnAdHiddenEvent.Count() +
           e.OnAdDisplayFailedEvent.Count();
  };
  const auto& banner = sdk.bannerEvents;
  return sdk.OnSdkInitializedEvent.Count() + banner.OnAdLoadedEvent.Count() +
         banner.OnAdLoadFailedEvent.Count() + banner.OnAdClickedEvent.Count() +
         banner.OnAdRevenuePaidEvent.Count() + banner.OnAdExpandedEvent.Count() +
         banner.OnAdCollapsedEvent.Count() + fullscreen(sdk.interstitialEvents) +
         fullscreen(sdk.rewardedEvents) + sdk.rewardedEvents.OnAdReceivedRewardEvent.Count() +
         fullscreen(sdk.appOpenEvents);
}

TEST_F(AdsManagerTest, TheFacadeGoneTheSdksCannotReachIt) {
  StartAndInitialise();
  int openLoaded = 0;
  ads->OnOpenAdLoadedOnStart.Add([&] { ++openLoaded; });
  ASSERT_GT(MediationListeners(sdk), 20u) << "the facade and its four units listen";
  engine.Shutdown();
  EXPECT_EQ(MediationListeners(sdk), 0u) << "every listener left with its owner";

  log.Clear();
  sdk.ClearCalls();
  native.CompleteInitialization();
  sdk.CompleteInitialization();
  sdk.FinishLoad(AdFormat::Interstitial, kInter, false);
  sdk.FinishLoad(AdFormat::AppOpen, kOpen, true);
  sdk.RaiseHidden(AdFormat::Interstitial, kInter);
  EXPECT_EQ(native.RunExecutor(), 0);
  EXPECT_TRUE(log.Lines().empty()) << "a late report reaches nobody: " << log.Lines().front().text;
  EXPECT_TRUE(sdk.Calls().empty()) << "nothing reloads or shows after the facade is gone";
  EXPECT_EQ(openLoaded, 0);
}

}  // namespace
