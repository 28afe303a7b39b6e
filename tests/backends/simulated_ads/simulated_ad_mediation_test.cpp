#include "backends/simulated_ads/simulated_ad_mediation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "ads/interstitial_ad_controller.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/json_reader.h"
#include "engine/log.h"
#include "support/scripted_random.h"
#include "toolkit/ui.h"

namespace {

using Platform::Desktop::SimulatedAdMediation;

constexpr float kStep = 0.25f;

class SimulatedAdMediationTest : public ::testing::Test {
 protected:
  SimulatedAdMediationTest() : engine(MakeServices()), ui(engine) {
    engine.SetRenderEveryFrame(false);
    // A page with a button beneath everything the network shows.
    auto& page = engine.CreateObject("Page");
    page.AddComponent<Platform::RectTransform>();
    page.AddComponent<Platform::Canvas>().sortOrder = 100;
    auto& button = page.CreateChild("pageButton");
    button.AddComponent<Platform::RectTransform>().Stretch();
    button.AddComponent<Platform::Image>();
    pageButton = &button.AddComponent<Platform::Button>();
  }
  // The scene goes first, as in the app: its ads facade holds on to the network.
  ~SimulatedAdMediationTest() override {
    engine.Shutdown();
    network.reset();
  }

  Platform::Services MakeServices() {
    Platform::Services s;
    s.clock = &clock;
    s.random = &random;
    return s;
  }

  SimulatedAdMediation& Make(const char* json, std::uint32_t seed = 1) {
    Platform::Desktop::SimulatedAdsConfig config;
    Platform::Desktop::ReadSimulatedAdsConfig(Platform::JsonDocument::Parse(json, "test").Root(),
                                              config);
    network = std::make_unique<SimulatedAdMediation>(engine, config, seed);
    return *network;
  }

  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kStep) engine.RunFrame(kStep);
  }

  Platform::GameObject* Find(const std::string& name) { return engine.Root().FindDescendant(name); }

  // Records every event of a full-screen format as "name unit".
  void Record(Platform::FullscreenAdEvents& events, std::vector<std::string>& out) {
    auto add = [&out](const char* name) {
      return [&out, name](const std::string& unit, const Platform::AdInfo&) {
        out.push_back(std::string(name) + " " + unit);
      };
    };
    events.OnAdLoadedEvent.Add(add("loaded"));
    events.OnAdDisplayedEvent.Add(add("displayed"));
    events.OnAdHiddenEvent.Add(add("hidden"));
    events.OnAdClickedEvent.Add(add("clicked"));
    events.OnAdLoadFailedEvent.Add([&out](const std::string& unit, const Platform::AdErrorInfo&) {
      out.push_back("loadFailed " + unit);
    });
    events.OnAdDisplayFailedEvent.Add(
        [&out](const std::string& unit, const Platform::AdErrorInfo&, const Platform::AdInfo&) {
          out.push_back("displayFailed " + unit);
        });
  }

  Platform::ManualClock clock;
  Template_28::Testing::ScriptedRandom random;
  Platform::LogCapture log;
  Platform::Engine engine;
  Platform::UiSystem ui;
  Platform::Button* pageButton = nullptr;
  std::unique_ptr<SimulatedAdMediation> network;
};

TEST_F(SimulatedAdMediationTest, ReportsInitialisationOnceAfterInitSeconds) {
  auto& sdk = Make(R"({"initSeconds": 1.5})");
  int reports = 0;
  sdk.OnSdkInitializedEvent.Add([&](const Platform::SdkConfiguration& c) {
    EXPECT_TRUE(c.isSuccessfullyInitialized);
    ++reports;
  });
  sdk.SetSdkKey("key");
  sdk.InitializeSdk();
  sdk.InitializeSdk();
  Run(1.25);
  EXPECT_EQ(reports, 0);
  Run(0.25);
  EXPECT_EQ(reports, 1);
  Run(10);
  EXPECT_EQ(reports, 1);
}

TEST_F(SimulatedAdMediationTest, FullFillLoadsAfterLoadSeconds) {
  auto& sdk = Make(R"({"loadSeconds": {"interstitial": 2}})");
  std::vector<std::string> events;
  Record(sdk.interstitialEvents, events);
  sdk.LoadInterstitial("unit");
  Run(1.75);
  EXPECT_FALSE(sdk.IsInterstitialReady("unit"));
  Run(0.25);
  EXPECT_TRUE(sdk.IsInterstitialReady("unit"));
  EXPECT_FALSE(sdk.IsInterstitialReady("other"));
  EXPECT_EQ(events, std::vector<std::string>{"loaded unit"});
}

TEST_F(SimulatedAdMediationTest, NoFillNeverLoadsAndTheUnitRetriesByBackoffFrameAfterFrame) {
  auto& sdk = Make(R"({"fill": 0, "loadSeconds": 0.5})");
  std::vector<double> failures;
  sdk.interstitialEvents.OnAdLoadFailedEvent.Add(
      [&](const std::string&, const Platform::AdErrorInfo&) {
        failures.push_back(engine.time().time);
      });
  Template_28::Ads::InterstitialAdController unit(sdk, engine.tasks(), "unit");
  std::uint64_t frames = 0;
  for (double t = 0; t < 100; t += kStep) {
    engine.RunFrame(kStep);
    ++frames;
    EXPECT_FALSE(sdk.IsInterstitialReady("unit"));
  }
  EXPECT_EQ(engine.time().frameCount, frames);
  ASSERT_EQ(failures.size(), 6u);
  const std::vector<double> gaps = {2.5, 4.5, 8.5, 16.5, 32.5};  // backoff plus load time
  for (std::size_t i = 0; i < gaps.size(); ++i) {
    EXPECT_DOUBLE_EQ(failures[i + 1] - failures[i], gaps[i]) << i;
  }
}

TEST_F(SimulatedAdMediationTest, InterstitialCoversTheAppUntilClosed) {
  auto& sdk = Make(R"({"loadSeconds": 0})");
  std::vector<std::string> events;
  Record(sdk.interstitialEvents, events);
  sdk.LoadInterstitial("unit");
  Run(0.25);
  events.clear();
  sdk.ShowInterstitial("unit", std::nullopt, std::nullopt);
  EXPECT_FALSE(sdk.IsInterstitialReady("unit")) << "showing uses the ad up";
  auto* overlay = Find("AdOverlay");
  ASSERT_NE(overlay, nullptr);
  ASSERT_EQ(sdk.Overlay(), overlay);
  auto* close = overlay->FindDescendant("closeButton");
  ASSERT_NE(close, nullptr);
  EXPECT_TRUE(close->activeInHierarchy());
  EXPECT_NE(overlay->FindDescendant("testAdBadge"), nullptr);
  EXPECT_GT(overlay->GetComponent<Platform::Canvas>()->sortOrder, 10000);
  EXPECT_TRUE(events.empty()) << "displayed arrives on a later frame";
  engine.RunFrame(kStep);
  EXPECT_EQ(events, std::vector<std::string>{"displayed unit"});

  for (Platform::Vector2 point :
       {Platform::Vector2{540, 960}, Platform::Vector2{5, 5}, Platform::Vector2{1075, 1915}}) {
    auto* hit = ui.Raycast(point);
    ASSERT_NE(hit, nullptr);
    EXPECT_TRUE(hit == overlay || hit->Path().rfind(overlay->Path(), 0) == 0)
        << "a tap at " << point.x << "," << point.y << " reached " << hit->Path();
  }

  close->GetComponent<Platform::Button>()->Click();
  EXPECT_EQ(events.back(), "hidden unit");
  engine.RunFrame(kStep);
  EXPECT_EQ(Find("AdOverlay"), nullptr);
  EXPECT_EQ(sdk.Overlay(), nullptr);
  EXPECT_EQ(ui.Raycast({540, 960}), &pageButton->gameObject());
}

TEST_F(SimulatedAdMediationTest, RewardedCountsDownThenRewardsThenOffersClose) {
  auto& sdk = Make(R"({"loadSeconds": 0, "rewardSeconds": 3})");
  std::vector<std::string> events;
  Record(sdk.rewardedEvents, events);
  sdk.rewardedEvents.OnAdReceivedRewardEvent.Add(
      [&](const std::string& unit, const Platform::AdReward& reward, const Platform::AdInfo&) {
        EXPECT_GT(reward.amount, 0);
        events.push_back("reward " + unit);
      });
  sdk.LoadRewardedAd("unit");
  Run(0.25);
  events.clear();
  sdk.ShowRewardedAd("unit", std::nullopt, std::nullopt);
  auto* overlay = Find("AdOverlay");
  ASSERT_NE(overlay, nullptr);
  auto* countdown = overlay->FindDescendant("countdown")->GetComponentInChildren<Platform::Label>();
  auto* close = overlay->FindDescendant("closeButton");
  EXPECT_EQ(countdown->text(), "Reward in 3 s");
  EXPECT_FALSE(close->activeSelf());
  Run(1);
  EXPECT_EQ(countdown->text(), "Reward in 2 s");
  Run(1);
  EXPECT_EQ(countdown->text(), "Reward in 1 s");
  EXPECT_EQ(std::count(events.begin(), events.end(), "reward unit"), 0);
  Run(1);
  EXPECT_EQ(events, (std::vector<std::string>{"displayed unit", "reward unit"}));
  EXPECT_TRUE(close->activeSelf());
  EXPECT_EQ(countdown->text(), "Reward earned");

  close->GetComponent<Platform::Button>()->Click();
  EXPECT_EQ(events.back(), "hidden unit");
  Run(10);
  EXPECT_EQ(std::count(events.begin(), events.end(), "reward unit"), 1);
}

// Left in the background mid-countdown, the rewarded ad comes back with
// what was left, and the reward only after that; a second pause or return
// changes nothing.
TEST_F(SimulatedAdMediationTest, TheRewardedCountdownStandsStillInTheBackground) {
  auto& sdk = Make(R"({"loadSeconds": 0, "rewardSeconds": 3})");
  int rewards = 0;
  sdk.rewardedEvents.OnAdReceivedRewardEvent.Add(
      [&](const std::string&, const Platform::AdReward&, const Platform::AdInfo&) { ++rewards; });
  sdk.LoadRewardedAd("unit");
  Run(0.25);
  sdk.ShowRewardedAd("unit", std::nullopt, std::nullopt);
  auto* countdown =
      Find("AdOverlay")->FindDescendant("countdown")->GetComponentInChildren<Platform::Label>();
  auto* close = Find("AdOverlay")->FindDescendant("closeButton");
  Run(1.5);
  EXPECT_EQ(countdown->text(), "Reward in 2 s");
  engine.NotifyApplicationPause(true);
  engine.NotifyApplicationPause(true);
  Run(30);
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(countdown->text(), "Reward in 2 s");
  EXPECT_FALSE(close->activeSelf());

  engine.NotifyApplicationPause(false);
  engine.NotifyApplicationPause(false);
  Run(0.5);
  EXPECT_EQ(countdown->text(), "Reward in 1 s") << "1.5 s were left";
  Run(0.75);
  EXPECT_EQ(rewards, 0);
  Run(0.25);
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(countdown->text(), "Reward earned");
  EXPECT_TRUE(close->activeSelf());
  Run(5);
  EXPECT_EQ(rewards, 1);
}

// Each test ad a network shows, as the pointer finds it.
enum class Surface { Interstitial, Rewarded, AppOpen, Banner };
struct SurfaceRow {
  const char* name;
  Surface surface;
};
void PrintTo(const SurfaceRow& row, std::ostream* os) {
  *os << row.name;
}

class TestAdUnderThePointer : public SimulatedAdMediationTest,
                              public ::testing::WithParamInterface<SurfaceRow> {
 protected:
  void PointerAt(Platform::PointerEventType type, Platform::Vector2 canvasPoint) {
    const auto pixel = ui.CanvasToScreen({canvasPoint.x, canvasPoint.y, 0, 0});
    engine.input().PushPointer({type, pixel.x, pixel.y});
    engine.RunFrame(kStep);
  }
  static Platform::Vector2 Centre(const Platform::UiRect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
};

// Hovering a test ad changes nothing but the cursor; a press shows on the
// picture's own button alone, whether it lands on the button or elsewhere on
// the picture; each click logs one line naming the ad and where it leads.
TEST_P(TestAdUnderThePointer, ChangesNothingButTheCursorAndPressesOnlyItsButton) {
  const Surface surface = GetParam().surface;
  auto& sdk = Make(R"({"initSeconds": 0, "loadSeconds": 0, "rewardSeconds": 60})");
  int clicked = 0;
  auto count = [&clicked](const std::string&, const Platform::AdInfo&) { ++clicked; };
  Platform::Desktop::CreativeLayout layout = Platform::Desktop::SimulatedAdSurfaces::BannerLayout();
  Platform::GameObject* root = nullptr;
  switch (surface) {
    case Surface::Banner:
      sdk.bannerEvents.OnAdClickedEvent.Add(count);
      sdk.CreateBanner("unit", Platform::BannerPosition::BottomCenter);
      sdk.ShowBanner("unit");
      Run(1.5);
      root = Find("AdBanner");
      break;
    default: {
      const auto kind =
          surface == Surface::Interstitial ? Platform::Desktop::FullscreenAdKind::Interstitial
          : surface == Surface::Rewarded   ? Platform::Desktop::FullscreenAdKind::Rewarded
                                           : Platform::Desktop::FullscreenAdKind::AppOpen;
      layout = Platform::Desktop::SimulatedAdSurfaces::LayoutOf(kind);
      auto& events = surface == Surface::Interstitial ? sdk.interstitialEvents
                     : surface == Surface::Rewarded   ? sdk.rewardedEvents
                                                      : sdk.appOpenEvents;
      events.OnAdClickedEvent.Add(count);
      if (surface == Surface::Interstitial) sdk.LoadInterstitial("unit");
      if (surface == Surface::Rewarded) sdk.LoadRewardedAd("unit");
      if (surface == Surface::AppOpen) sdk.LoadAppOpenAd("unit");
      Run(0.5);
      if (surface == Surface::Interstitial)
        sdk.ShowInterstitial("unit", std::nullopt, std::nullopt);
      if (surface == Surface::Rewarded) sdk.ShowRewardedAd("unit", std::nullopt, std::nullopt);
      if (surface == Surface::AppOpen) sdk.ShowAppOpenAd("unit", std::nullopt, std::nullopt);
      Run(0.5);
      root = Find("AdOverlay");
    }
  }
  ASSERT_NE(root, nullptr);
  auto* creative = root->FindDescendant("creative");
  ASSERT_NE(creative, nullptr);
  ASSERT_TRUE(creative->activeInHierarchy());
  auto* picture = creative->GetComponent<Platform::Image>();
  auto* pressed = creative->FindDescendant("ctaPressed")->GetComponent<Platform::Image>();
  const auto pictureRect = creative->GetComponent<Platform::RectTransform>()->WorldRect();
  const auto button =
      creative->FindDescendant("cta")->GetComponent<Platform::RectTransform>()->WorldRect();
  // The hit area lies on the button the picture shows.
  EXPECT_NEAR(button.x - pictureRect.x, layout.button.x, 0.5);
  EXPECT_NEAR(pictureRect.yMax() - button.yMax(), layout.button.top, 0.5);
  const auto looks = [&] {
    const auto c = picture->DrawColor();
    const auto p = pressed->DrawColor();
    return std::vector<float>{c.r, c.g, c.b, c.a, p.a};
  };
  const auto atRest = looks();
  ASSERT_EQ(atRest.back(), 0.0f) << "nothing over the button at rest";

  // Off the button, on the picture: between the button and the title.
  const Platform::Vector2 onPicture{pictureRect.x + 40, pictureRect.y + 20};
  for (const auto& point : {onPicture, Centre(button)}) {
    PointerAt(Platform::PointerEventType::Move, point);
    EXPECT_EQ(ui.Cursor(), Platform::CursorShape::Hand);
    EXPECT_EQ(looks(), atRest) << "hovering changes nothing";
    PointerAt(Platform::PointerEventType::Down, point);
    const auto down = looks();
    EXPECT_EQ(std::vector<float>(down.begin(), down.end() - 1),
              std::vector<float>(atRest.begin(), atRest.end() - 1))
        << "the picture itself keeps its look";
    EXPECT_GT(down.back(), 0.0f) << "the button shows the press";
    PointerAt(Platform::PointerEventType::Up, point);
    EXPECT_EQ(looks(), atRest);
  }
  EXPECT_EQ(clicked, 2);
  const std::string ad = std::string("AD CLICK -> \"") + layout.name + "\" ";
  EXPECT_EQ(log.Count(ad + "picture -> "), 1);
  EXPECT_EQ(log.Count(ad + layout.buttonText + " button -> "), 1);
  EXPECT_EQ(log.Count("AD CLICK -> "), 2);
  for (const auto& line : log.Lines()) {
    if (line.text.rfind("AD CLICK -> ", 0) == 0) {
      EXPECT_EQ(line.level, Platform::LogLevel::Info);
      EXPECT_EQ(line.text.find("unit"), std::string::npos) << "no key in the log";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Surfaces, TestAdUnderThePointer,
                         ::testing::Values(SurfaceRow{"Interstitial", Surface::Interstitial},
                                           SurfaceRow{"Rewarded", Surface::Rewarded},
                                           SurfaceRow{"AppOpen", Surface::AppOpen},
                                           SurfaceRow{"Banner", Surface::Banner}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST_F(SimulatedAdMediationTest, AppOpenOffersContinueToApp) {
  auto& sdk = Make(R"({"loadSeconds": 0})");
  std::vector<std::string> events;
  Record(sdk.appOpenEvents, events);
  sdk.LoadAppOpenAd("open");
  Run(0.25);
  ASSERT_TRUE(sdk.IsAppOpenAdReady("open"));
  sdk.ShowAppOpenAd("open", std::nullopt, std::nullopt);
  auto* close = Find("closeButton");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->GetComponentInChildren<Platform::Label>()->text(), "Continue to app");
  close->GetComponent<Platform::Button>()->Click();
  EXPECT_EQ(events.back(), "hidden open");
}

// A full-screen ad is the top layer: the back key does what its visible close
// button does, nothing while the close button is hidden (a rewarded ad before
// its reward), and never reaches the page beneath.
TEST_F(SimulatedAdMediationTest, TheBackKeyDoesWhatTheShownCloseButtonDoes) {
  enum class Format { Interstitial, Rewarded, AppOpen };
  const struct {
    const char* name;
    Format format;
    double secondsShown;
    bool closes;
  } cases[] = {
      {"interstitial", Format::Interstitial, 0.25, true},
      {"rewarded before its reward", Format::Rewarded, 1, false},
      {"rewarded after its reward", Format::Rewarded, 3.5, true},
      {"app-open", Format::AppOpen, 0.25, true},
  };
  // The page beneath takes the key when it is on top.
  int pagePresses = 0;
  pageButton->onClick.AddListener([&] { ++pagePresses; });
  Find("Page")->AddComponent<Platform::BackKeyButton>().button = pageButton;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& sdk = Make(R"({"loadSeconds": 0, "rewardSeconds": 3})");
    std::vector<std::string> events;
    Platform::FullscreenAdEvents& formatEvents = c.format == Format::Interstitial
                                                     ? sdk.interstitialEvents
                                                 : c.format == Format::Rewarded ? sdk.rewardedEvents
                                                                                : sdk.appOpenEvents;
    Record(formatEvents, events);
    switch (c.format) {
      case Format::Interstitial:
        sdk.LoadInterstitial("unit");
        Run(0.25);
        sdk.ShowInterstitial("unit", std::nullopt, std::nullopt);
        break;
      case Format::Rewarded:
        sdk.LoadRewardedAd("unit");
        Run(0.25);
        sdk.ShowRewardedAd("unit", std::nullopt, std::nullopt);
        break;
      case Format::AppOpen:
        sdk.LoadAppOpenAd("unit");
        Run(0.25);
        sdk.ShowAppOpenAd("unit", std::nullopt, std::nullopt);
        break;
    }
    Run(c.secondsShown);
    ASSERT_NE(Find("AdOverlay"), nullptr);
    pagePresses = 0;

    engine.input().PushKeyDown(Platform::Key::Escape);
    Run(0.25);
    EXPECT_EQ(Find("AdOverlay") == nullptr, c.closes);
    EXPECT_EQ(std::count(events.begin(), events.end(), "hidden unit"), c.closes ? 1 : 0);
    EXPECT_EQ(pagePresses, 0) << "the page beneath never hears the key";
    network.reset();  // takes its overlay with it
    Run(0.25);
  }
  engine.input().PushKeyDown(Platform::Key::Escape);
  Run(0.25);
  EXPECT_EQ(pagePresses, 1) << "with no ad on top the page takes the key";
}

TEST_F(SimulatedAdMediationTest, ShowFailuresRaiseDisplayFailedOnALaterFrameWithoutAnOverlay) {
  struct Row {
    const char* name;
    const char* json;
    bool load;
  };
  const Row rows[] = {
      {"display failure 1", R"({"loadSeconds": 0, "displayFailure": {"interstitial": 1}})", true},
      {"nothing ready", R"({"loadSeconds": 0})", false},
  };
  for (const auto& row : rows) {
    auto& sdk = Make(row.json);
    std::vector<std::string> events;
    Record(sdk.interstitialEvents, events);
    if (row.load) sdk.LoadInterstitial("unit");
    Run(0.25);
    events.clear();
    sdk.ShowInterstitial("unit", std::nullopt, std::nullopt);
    EXPECT_EQ(Find("AdOverlay"), nullptr) << row.name;
    EXPECT_TRUE(events.empty()) << row.name;
    engine.RunFrame(kStep);
    EXPECT_EQ(events, std::vector<std::string>{"displayFailed unit"}) << row.name;
    EXPECT_FALSE(sdk.IsInterstitialReady("unit")) << row.name;
  }
}

TEST_F(SimulatedAdMediationTest, ASecondFullScreenAdWhileOneShowsFailsToDisplay) {
  auto& sdk = Make(R"({"loadSeconds": 0})");
  std::vector<std::string> events;
  Record(sdk.rewardedEvents, events);
  sdk.LoadInterstitial("inter");
  sdk.LoadRewardedAd("reward");
  Run(0.25);
  sdk.ShowInterstitial("inter", std::nullopt, std::nullopt);
  sdk.ShowRewardedAd("reward", std::nullopt, std::nullopt);
  engine.RunFrame(kStep);
  EXPECT_EQ(events.back(), "displayFailed reward");
  EXPECT_EQ(engine.Root().GetComponentsInChildren<Platform::Canvas>().size(), 2u)
      << "the page and one overlay";
}

TEST_F(SimulatedAdMediationTest, BannerSitsAtTheBottomCentreAndFollowsShowAndHide) {
  auto& sdk = Make(R"({"loadSeconds": {"banner": 1}})");
  int loaded = 0;
  sdk.bannerEvents.OnAdLoadedEvent.Add(
      [&](const std::string&, const Platform::AdInfo&) { ++loaded; });
  sdk.CreateBanner("banner", Platform::BannerPosition::BottomCenter);
  sdk.SetBannerBackgroundColor("banner", Platform::Color{0, 0, 0, 0});
  auto* banner = Find("AdBanner");
  ASSERT_NE(banner, nullptr);
  EXPECT_FALSE(banner->activeSelf()) << "created hidden";
  sdk.ShowBanner("banner");
  EXPECT_TRUE(banner->activeInHierarchy());
  EXPECT_FALSE(banner->FindDescendant("creative")->activeSelf()) << "nothing loaded yet";
  Run(1);
  EXPECT_EQ(loaded, 1);
  EXPECT_TRUE(banner->FindDescendant("creative")->activeSelf());
  EXPECT_NE(banner->FindDescendant("testAdBadge"), nullptr);
  engine.RunFrame(kStep);
  const auto rect = banner->GetComponent<Platform::RectTransform>()->WorldRect();
  EXPECT_FLOAT_EQ(rect.x, 0);
  EXPECT_FLOAT_EQ(rect.y, 0);
  EXPECT_FLOAT_EQ(rect.width, 1080);
  EXPECT_FLOAT_EQ(rect.height, 160);
  EXPECT_EQ(banner->GetComponent<Platform::Image>()->color, (Platform::Color{0, 0, 0, 0}));
  sdk.HideBanner("banner");
  EXPECT_FALSE(banner->activeSelf());
}

TEST_F(SimulatedAdMediationTest, TheSameSeedGivesTheSameFillsAndAnotherSeedOthers) {
  auto outcomes = [this](std::uint32_t seed) {
    auto& sdk = Make(R"({"fill": 0.5, "loadSeconds": 0})", seed);
    std::string result;
    sdk.rewardedEvents.OnAdLoadedEvent.Add(
        [&](const std::string&, const Platform::AdInfo&) { result += "1"; });
    sdk.rewardedEvents.OnAdLoadFailedEvent.Add(
        [&](const std::string&, const Platform::AdErrorInfo&) { result += "0"; });
    for (int i = 0; i < 40; ++i) {
      sdk.LoadRewardedAd("unit");
      engine.RunFrame(kStep);
    }
    return result;
  };
  const std::string first = outcomes(7);
  EXPECT_EQ(first.size(), 40u);
  EXPECT_NE(first.find('0'), std::string::npos);
  EXPECT_NE(first.find('1'), std::string::npos);
  EXPECT_EQ(outcomes(7), first);
  EXPECT_NE(outcomes(8), first);
}

TEST_F(SimulatedAdMediationTest, TheAppsAdsFlowRunsOnTheSimulatedNetwork) {
  auto& sdk = Make(R"({"initSeconds": 0.5, "loadSeconds": 1})");
  engine.mutableServices().adMediation = &sdk;
  auto& ads = engine.CreateObject("AdsManager").AddComponent<Template_28::Ads::AdsManager>();
  ads.sdkKey = std::string(86, 'k');
  ads.bannerAdKey = "00000000000000b1";
  ads.interstitialAdKey = "00000000000000a1";
  ads.rewardedAdKey = "00000000000000c1";
  ads.appOpenAdKey = "00000000000000d1";
  int appOpenLoads = 0;
  ads.OnOpenAdLoadedOnStart.Add([&] { ++appOpenLoads; });
  Run(3);
  ASSERT_TRUE(ads.IsInitialized());
  EXPECT_EQ(appOpenLoads, 1);
  EXPECT_TRUE(ads.IsInterstitialReady());
  ads.ShowBanner();
  EXPECT_TRUE(Find("AdBanner")->activeSelf());

  int continued = 0;
  ads.ShowInterstitialAd([&] { ++continued; }, true);
  EXPECT_EQ(continued, 0);
  auto* close = Find("AdOverlay")->FindDescendant("closeButton");
  Run(1);
  close->GetComponent<Platform::Button>()->Click();
  EXPECT_EQ(continued, 1);
  Run(2);
  EXPECT_TRUE(ads.IsInterstitialReady()) << "reloaded after the close";
  EXPECT_EQ(continued, 1);
  for (const auto& line : log.Lines()) {
    EXPECT_EQ(line.text.find(ads.sdkKey), std::string::npos) << line.text;
  }
}

TEST_F(SimulatedAdMediationTest, NetworkGoneFirstTakesItsSurfacesAlong) {
  auto& sdk = Make(R"({"loadSeconds": 0})");
  sdk.CreateBanner("banner", Platform::BannerPosition::BottomCenter);
  sdk.LoadInterstitial("unit");
  Run(0.25);
  sdk.ShowInterstitial("unit", std::nullopt, std::nullopt);
  network.reset();
  EXPECT_EQ(Find("AdOverlay"), nullptr);
  EXPECT_EQ(Find("AdBanner"), nullptr);
  Run(1);
}

TEST_F(SimulatedAdMediationTest, SceneGoneFirstLeavesTheNetworkSafe) {
  auto& sdk = Make(R"({"loadSeconds": 0})");
  sdk.CreateBanner("banner", Platform::BannerPosition::BottomCenter);
  sdk.LoadInterstitial("unit");
  Run(0.25);
  sdk.ShowInterstitial("unit", std::nullopt, std::nullopt);
  engine.Shutdown();
  EXPECT_EQ(sdk.Overlay(), nullptr);
  sdk.ShowBanner("banner");
  network.reset();
}

}  // namespace
