#pragma once

#include <optional>
#include <string>

#include "engine/action.h"
#include "platform/render.h"

namespace Platform {

// Ad mediation SDK: banner, interstitial, rewarded and app-open ads behind
// one key. Every event is raised on the frame-loop thread. Events are per
// format, not per unit; each carries the unit key it is about.

struct SdkConfiguration {
  bool isSuccessfullyInitialized = false;
};

struct AdInfo {
  std::string adUnitIdentifier;
  std::string networkName;
  double revenue = 0;
};

struct AdErrorInfo {
  int code = 0;
  std::string message;
  std::string ToString() const { return "(" + std::to_string(code) + ") " + message; }
};

struct AdReward {
  std::string label;
  int amount = 0;
};

enum class BannerPosition { TopCenter, BottomCenter };

struct BannerAdEvents {
  Event<const std::string&, const AdInfo&> OnAdLoadedEvent;
  Event<const std::string&, const AdErrorInfo&> OnAdLoadFailedEvent;
  Event<const std::string&, const AdInfo&> OnAdClickedEvent;
  Event<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
  Event<const std::string&, const AdInfo&> OnAdExpandedEvent;
  Event<const std::string&, const AdInfo&> OnAdCollapsedEvent;
};

// Interstitial and app-open ads: loaded, then shown over the app until hidden.
struct FullscreenAdEvents {
  Event<const std::string&, const AdInfo&> OnAdLoadedEvent;
  Event<const std::string&, const AdErrorInfo&> OnAdLoadFailedEvent;
  Event<const std::string&, const AdInfo&> OnAdDisplayedEvent;
  Event<const std::string&, const AdInfo&> OnAdClickedEvent;
  Event<const std::string&, const AdInfo&> OnAdRevenuePaidEvent;
  Event<const std::string&, const AdInfo&> OnAdHiddenEvent;
  Event<const std::string&, const AdErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
};

struct RewardedAdEvents : FullscreenAdEvents {
  Event<const std::string&, const AdReward&, const AdInfo&> OnAdReceivedRewardEvent;
};

class AdMediation {
 public:
  virtual ~AdMediation() = default;

  // Raised once after InitializeSdk, whatever the outcome.
  Event<const SdkConfiguration&> OnSdkInitializedEvent;
  BannerAdEvents bannerEvents;
  FullscreenAdEvents interstitialEvents;
  RewardedAdEvents rewardedEvents;
  FullscreenAdEvents appOpenEvents;

  virtual void SetSdkKey(const std::string& sdkKey) = 0;
  // Starts initialisation with no list of ad units.
  virtual void InitializeSdk() = 0;

  // The banner is created hidden and loads and refreshes on its own.
  virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
  virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;

  virtual void LoadInterstitial(const std::string& adUnitId) = 0;
  virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
  virtual void ShowInterstitial(const std::string& adUnitId,
                                const std::optional<std::string>& placement,
                                const std::optional<std::string>& customData) = 0;

  virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
  virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
  virtual void ShowRewardedAd(const std::string& adUnitId,
                              const std::optional<std::string>& placement,
                              const std::optional<std::string>& customData) = 0;

  virtual bool IsRewardedInterstitialAdReady(const std::string& adUnitId) const = 0;

  virtual void LoadAppOpenAd(const std::string& adUnitId) = 0;
  virtual bool IsAppOpenAdReady(const std::string& adUnitId) const = 0;
  virtual void ShowAppOpenAd(const std::string& adUnitId,
                             const std::optional<std::string>& placement,
                             const std::optional<std::string>& customData) = 0;
};

}  // namespace Platform
