#pragma once

#include <string>

#include "ads/ad_timer.h"
#include "ads/ad_unit_controller.h"
#include "engine/action.h"
#include "engine/tasks.h"
#include "platform/ad_mediation.h"

namespace Template_28::Ads {

// The interstitial unit: loads, retries failed loads with a growing wait,
// shows on request and reports back when the ad is gone.
class InterstitialAdController : public AdUnitController {
 public:
  // Its load waits follow `pause`, which must outlive it.
  InterstitialAdController(Platform::AdMediation& sdk, Platform::TaskRunner& tasks, AdPause& pause,
                           std::string adsKey);
  ~InterstitialAdController();
  InterstitialAdController(const InterstitialAdController&) = delete;
  InterstitialAdController& operator=(const InterstitialAdController&) = delete;

  // Called with true once a shown ad is hidden, with false when no ad was
  // ready or the ad failed to display.
  void ShowInterstitialAd(Platform::Action<bool> onAdsShown, bool withLoadNext);
  // Replaces the pending load, if any, by one that requests after delay.
  void LoadInterstitialAd(double delay);
  bool IsAdReady() const;

  // The callback of the latest show request; stays until the next one.
  Platform::Action<bool> OnAdsShown;

 private:
  void Load();

  void OnInterstitialLoadedEvent(const std::string& adUnitId, const Platform::AdInfo& adInfo);
  void OnInterstitialLoadFailedEvent(const std::string& adUnitId,
                                     const Platform::AdErrorInfo& error);
  void OnInterstitialDisplayedEvent(const std::string& adUnitId, const Platform::AdInfo& adInfo);
  void OnInterstitialClickedEvent(const std::string& adUnitId, const Platform::AdInfo& adInfo);
  void OnInterstitialHiddenEvent(const std::string& adUnitId, const Platform::AdInfo& adInfo);
  void OnInterstitialAdFailedToDisplayEvent(const std::string& adUnitId,
                                            const Platform::AdErrorInfo& error,
                                            const Platform::AdInfo& adInfo);

  Platform::AdMediation& sdk;
  // The first load, which a later LoadInterstitialAd does not replace, and
  // the latest asked for.
  AdTimer firstLoad;
  AdTimer loadAdJob;
  int retryAttempt = 0;
  bool withLoadNext = true;
};

}  // namespace Template_28::Ads
