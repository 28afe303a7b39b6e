#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "ads/native_ads_manager.h"
#include "backends/simulated_ads/simulated_native_ads.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/json_reader.h"
#include "engine/log.h"
#include "support/scripted_random.h"
#include "toolkit/ui.h"

namespace {

using Platform::Desktop::SimulatedNativeAds;

constexpr float kStep = 0.25f;

class SimulatedNativeAdsTest : public ::testing::Test {
 protected:
  SimulatedNativeAdsTest() : engine(MakeServices()) {}
  ~SimulatedNativeAdsTest() override {
    engine.Shutdown();
    sdk.reset();
  }

  Platform::Services MakeServices() {
    Platform::Services s;
    s.clock = &clock;
    s.random = &random;
    return s;
  }

  SimulatedNativeAds& Make(const char* json) {
    Platform::Desktop::SimulatedAdsConfig config;
    Platform::Desktop::ReadSimulatedAdsConfig(Platform::JsonDocument::Parse(json, "test").Root(),
                                              config);
    sdk = std::make_unique<SimulatedNativeAds>(engine, config, 3);
    engine.mutableServices().nativeAds = sdk.get();
    return *sdk;
  }

  void Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += kStep) engine.RunFrame(kStep);
  }

  Platform::ManualClock clock;
  Template_28::Testing::ScriptedRandom random;
  Platform::LogCapture log;
  Platform::Engine engine;
  std::unique_ptr<SimulatedNativeAds> sdk;
};

TEST_F(SimulatedNativeAdsTest, InitialisesAfterInitSeconds) {
  auto& native = Make(R"({"initSeconds": 0.5})");
  std::string status;
  native.Initialize([&](const Platform::NativeInitializationStatus& s) { status = s.ToString(); });
  Run(0.25);
  EXPECT_TRUE(status.empty());
  Run(0.25);
  EXPECT_FALSE(status.empty());
}

TEST_F(SimulatedNativeAdsTest, LoadsCycleThroughThreeCreativesSomeMissingParts) {
  auto& native = Make(R"({"loadSeconds": {"native": 1}})");
  auto loader = native.CreateAdLoader(Platform::kNativeAdsTestUnitId);
  std::vector<std::shared_ptr<Platform::NativeAd>> ads;
  loader->OnNativeAdLoaded.Add([&](std::shared_ptr<Platform::NativeAd> ad) { ads.push_back(ad); });
  for (int i = 0; i < 4; ++i) {
    loader->Load({});
    Run(0.75);
    EXPECT_EQ(ads.size(), static_cast<std::size_t>(i)) << "not before loadSeconds";
    Run(0.25);
  }
  ASSERT_EQ(ads.size(), 4u);
  for (const auto& ad : ads) {
    EXPECT_TRUE(ad->GetIconTexture().has_value());
    EXPECT_TRUE(ad->GetHeadlineText().has_value());
    EXPECT_TRUE(ad->GetBodyText().has_value());
  }
  EXPECT_TRUE(ads[0]->GetCallToActionText().has_value());
  EXPECT_EQ(ads[0]->GetImageTextures().size(), 1u);
  EXPECT_FALSE(ads[1]->GetStoreText().has_value());
  EXPECT_FALSE(ads[2]->GetCallToActionText().has_value());
  EXPECT_TRUE(ads[2]->GetImageTextures().empty());
  EXPECT_EQ(ads[3]->GetHeadlineText(), ads[0]->GetHeadlineText()) << "the cycle starts over";
  EXPECT_NE(ads[3]->ToString(), ads[0]->ToString()) << "each ad is its own";
  EXPECT_NE(ads[0]->GetIconTexture()->find("ads/native_icon_1.png"), std::string::npos);
}

TEST_F(SimulatedNativeAdsTest, NoFillFailsWithAnErrorText) {
  auto& native = Make(R"({"fill": {"native": 0}, "loadSeconds": 0})");
  auto loader = native.CreateAdLoader("unit");
  std::vector<std::string> errors;
  loader->OnAdFailedToLoad.Add(
      [&](const Platform::NativeAdError& e) { errors.push_back(e.ToString()); });
  loader->Load({});
  Run(0.25);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_FALSE(errors[0].empty());
}

TEST_F(SimulatedNativeAdsTest, TheExecutorRunsAtTheNextFrameNotInsideTheCall) {
  auto& native = Make("{}");
  int runs = 0;
  native.RunOnMainThread([&] { ++runs; });
  EXPECT_EQ(runs, 0);
  engine.RunFrame(kStep);
  EXPECT_EQ(runs, 1);
}

TEST_F(SimulatedNativeAdsTest, ALoaderDroppedBeforeItsLoadEndsHearsNothing) {
  auto& native = Make(R"({"loadSeconds": 1})");
  auto dropped = native.CreateAdLoader("unit");
  auto kept = native.CreateAdLoader("unit");
  int droppedHeard = 0;
  int keptHeard = 0;
  dropped->OnNativeAdLoaded.Add([&](std::shared_ptr<Platform::NativeAd>) { ++droppedHeard; });
  dropped->OnAdFailedToLoad.Add([&](const Platform::NativeAdError&) { ++droppedHeard; });
  kept->OnNativeAdLoaded.Add([&](std::shared_ptr<Platform::NativeAd>) { ++keptHeard; });
  dropped->Load({});
  kept->Load({});
  dropped.reset();
  Run(2);
  EXPECT_EQ(droppedHeard, 0) << "a pending load must not keep its loader alive";
  EXPECT_EQ(keptHeard, 1) << "the other loader's load still ends";
}

TEST_F(SimulatedNativeAdsTest, ThePanelShowsSimulatedAdsAndHidesWhatTheyLack) {
  Make(R"({"initSeconds": 0, "loadSeconds": 0})");
  engine.BeginSceneLoad();
  auto& ads = engine.CreateObject("AdsManager").AddComponent<Template_28::Ads::AdsManager>();
  ads.sdkKey = std::string(86, 'k');
  ads.bannerAdKey = ads.interstitialAdKey = ads.rewardedAdKey = ads.appOpenAdKey =
      "0123456789abcdef";
  auto& panelObject = engine.CreateObject("NativeAdPanel");
  auto& panel = panelObject.AddComponent<Template_28::Ads::NativeAdsManager>();
  panel.adsManager = &ads;
  panel.nativeAdGoOver = &panelObject.CreateChild("nativeAdGoOver");
  panel.appIcon = &panelObject.CreateChild("appIcon").AddComponent<Platform::RawImage>();
  panel.headlines = &panelObject.CreateChild("headlines").AddComponent<Platform::Label>();
  panel.store = &panelObject.CreateChild("store").AddComponent<Platform::Label>();
  panel.bodyText = &panelObject.CreateChild("bodyText").AddComponent<Platform::Label>();
  panel.bigImage = &panelObject.CreateChild("bigImage").AddComponent<Platform::RawImage>();
  panel.buttonBack = &panelObject.CreateChild("buttonBack");
  auto& buttonFill = panel.buttonBack->AddComponent<Platform::Image>();
  panel.buttonText = &panel.buttonBack->CreateChild("buttonText").AddComponent<Platform::Label>();
  engine.EndSceneLoad();
  Run(0.5);
  ASSERT_TRUE(ads.IsNativeAdsInitialized());

  std::vector<std::string> headlines;
  std::vector<bool> buttons;
  for (int i = 0; i < 3; ++i) {
    panelObject.SetActive(false);
    panelObject.SetActive(true);
    Run(0.75);
    EXPECT_FALSE(panel.nativeAdGoOver->activeSelf());
    headlines.push_back(panel.headlines->text());
    buttons.push_back(panel.buttonBack->activeSelf());
    if (!panel.buttonBack->activeSelf()) continue;

    // The registered button and picture answer a tap as the network's own
    // views would: one log line each, the press on the button's fill alone.
    auto* cta = panel.buttonText->gameObject().GetComponent<Platform::Button>();
    auto* picture = panel.bigImage->gameObject().GetComponent<Platform::Button>();
    ASSERT_NE(cta, nullptr);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(panel.buttonText->raycastTarget) << "the label takes the taps";
    for (auto* target : {cta, picture}) {
      EXPECT_EQ(target->targetGraphic, &buttonFill);
      EXPECT_EQ(target->colors.hoverLighten, 0.0f);
      EXPECT_NE(target->colors.pressed.r, target->colors.normal.r) << "a press shows";
    }
    log.Clear();
    cta->Click();
    picture->Click();
    const std::string ad = "AD CLICK -> native \"" + headlines.back() + "\" ";
    EXPECT_EQ(log.Count(ad + "call-to-action button -> "), 1);
    EXPECT_EQ(log.Count(ad + "picture -> "), 1);
    EXPECT_EQ(log.Count("AD CLICK -> "), 2);
  }
  EXPECT_EQ(headlines,
            (std::vector<std::string>{"Pixel Farm Tycoon", "Block Racer", "Star Miner"}));
  EXPECT_EQ(buttons, (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(panel.bigImage->gameObject().activeSelf());
  EXPECT_EQ(log.Count("Unsuccessfull"), 0);
}

}  // namespace
