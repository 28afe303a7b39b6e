#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/continuation.h"
#include "engine/action.h"
#include "engine/clock.h"
#include "engine/game_object.h"
#include "engine/lifetime.h"
#include "engine/subscriptions.h"
#include "engine/tasks.h"
#include "platform/ad_mediation.h"
#include "platform/native_ads.h"

namespace Template_28::Ads {

class BannerAdController;
class InterstitialAdController;
class RewardedAdController;
class AppOpenAdController;

// The one way into advertising: starts both ad SDKs, owns the ad unit
// controllers once mediation is up, and applies the frequency and chance rules
// before any full-screen ad. Every continuation it is given runs exactly once:
// at once when no ad shows, otherwise when the ad on screen is gone; requests
// made while an ad is on screen show none and go on, in order, after it.
class AdsManager : public Platform::Component {
 public:
  AdsManager();
  ~AdsManager() override;

  // Settings; the scene copies them from the app's configuration.
  std::string sdkKey;
  std::string bannerAdKey;
  std::string interstitialAdKey;
  std::string rewardedAdKey;
  std::string appOpenAdKey;
  std::string nativeAdID = Platform::kNativeAdsTestUnitId;
  float popupDelay = 3;
  float adsDelay = 5;
  float rewardedChance = 0.8f;

  // How long after a rewarded ad closes a reward the network reports late
  // still counts.
  static constexpr double kLateRewardSeconds = 0.25;

  // Raised each time an app-open ad finishes loading.
  Platform::Event<> OnOpenAdLoadedOnStart;

  float PopupDelay() const { return popupDelay; }
  bool IsInitialized() const { return isInitialized; }
  const std::string& NativeAdID() const { return nativeAdID; }
  bool IsNativeAdsInitialized() const { return isNativeAdsInitialized; }

  void ShowInterstitialAd(Platform::Action<> onAdsShown, bool withLoadNext);
  void ShowRewardedAd(Platform::Action<> onSuccessCallback, Platform::Action<> onFailCallback);
  void ShowBanner();
  void HideBanner();
  void ShowAppOpenAd();
  void LoadAppOpenAd();
  void LoadInterstitialAd();
  bool IsInterstitialReady() const;
  bool IsRewardedReady() const;

  // Whether a full-screen ad the facade asked for is on screen (or asked to
  // show and not yet reported back).
  bool IsFullScreenAdOnScreen() const { return onScreen != FullScreenAd::None; }
  // Continuations accepted and settled so far, and those still owed.
  const ContinuationAccount& Continuations() const { return *account; }
  int OwedContinuations() const;
  // Whether a rewarded ad closed before its reward still waits for a reward
  // the network may report late; its continuation is owed meanwhile.
  bool WaitsForLateReward() const { return lateReward.IsRunning(); }

  void Start() override;
  void OnApplicationPause(bool paused) override;

 private:
  Platform::Task StartJob();
  void OnNativeInitialized(const Platform::NativeInitializationStatus& status);
  void OnSdkInitializedEvent(const Platform::SdkConfiguration& configuration);
  bool CheckAdsLastTime();
  Platform::Task LateRewardJob(Continuation continuation);

  enum class FullScreenAd { None, Interstitial, Rewarded, AppOpen };
  // Queues the continuation behind the ad on screen, if there is one.
  bool WaitForAdOnScreen(const Continuation& continuation);
  // The interstitial road once the rules have let it through.
  void ShowInterstitialFor(const Continuation& continuation, bool withLoadNext);
  void ShowAppOpen();
  // The ad on screen is gone: shown (and closed) or failed to display.
  void EndFullScreen(bool shown);
  void RunWaiting();
  // Whether the key settings have the forms the mediation SDK takes; warns
  // once, naming the settings that do not, never their values.
  bool KeysAreUsable() const;

  bool isInitialized = false;
  bool isNativeAdsInitialized = false;
  std::unique_ptr<BannerAdController> bannerController;
  std::unique_ptr<InterstitialAdController> interstitialController;
  std::unique_ptr<RewardedAdController> rewardedController;
  std::unique_ptr<AppOpenAdController> openAppController;
  bool isFirstRun = true;
  Platform::WallTime lastAdsShown{};
  FullScreenAd onScreen = FullScreenAd::None;
  // The continuation of the ad on screen, and those that wait for it to go.
  std::optional<Continuation> current;
  std::vector<Continuation> waiting;
  // When a full-screen ad of any kind last closed; the app-open ad on return
  // from the background keeps adsDelay from it.
  std::optional<Platform::WallTime> lastFullScreenAdClosed;
  // The wait for a reward reported after its ad closed.
  Platform::TaskHandle lateReward;
  std::shared_ptr<ContinuationAccount> account = std::make_shared<ContinuationAccount>();
  Platform::Subscriptions sdkListeners;
  // Lets callbacks handed to the SDKs notice that the facade is gone.
  Platform::Lifetime lifetime;
};

}  // namespace Template_28::Ads
