#include "ads/interstitial_ad_controller.h"

#include <utility>

#include "ads/utilities.h"
#include "engine/log.h"

namespace Template_28::Ads {

using Self = InterstitialAdController;

InterstitialAdController::InterstitialAdController(Platform::AdMediation& mediation,
                                                   Platform::TaskRunner& runner, AdPause& adPause,
                                                   std::string key)
    : AdUnitController(std::move(key)),
      sdk(mediation),
      firstLoad(runner, adPause, "InterstitialLoadJob"),
      loadAdJob(runner, adPause, "InterstitialLoadJob") {
  auto& events = sdk.interstitialEvents;
  subscriptions.Add(events.OnAdLoadedEvent, Platform::Bind(this, &Self::OnInterstitialLoadedEvent));
  subscriptions.Add(events.OnAdLoadFailedEvent,
                    Platform::Bind(this, &Self::OnInterstitialLoadFailedEvent));
  subscriptions.Add(events.OnAdDisplayedEvent,
                    Platform::Bind(this, &Self::OnInterstitialDisplayedEvent));
  subscriptions.Add(events.OnAdClickedEvent,
                    Platform::Bind(this, &Self::OnInterstitialClickedEvent));
  subscriptions.Add(events.OnAdHiddenEvent, Platform::Bind(this, &Self::OnInterstitialHiddenEvent));
  subscriptions.Add(events.OnAdDisplayFailedEvent,
                    Platform::Bind(this, &Self::OnInterstitialAdFailedToDisplayEvent));
  // The first load is not tracked: an early LoadInterstitialAd must not
  // cancel it.
  firstLoad.Start(0, Platform::Bind(this, &Self::Load));
}

InterstitialAdController::~InterstitialAdController() = default;

void InterstitialAdController::ShowInterstitialAd(Platform::Action<bool> onAdsShown,
                                                  bool loadNext) {
  Platform::Log::Info("-->> ShowInterstitialAd");
  withLoadNext = loadNext;
  OnAdsShown = std::move(onAdsShown);
  if (IsAdReady()) {
    sdk.ShowInterstitial(adsKey, std::nullopt, std::nullopt);
    return;
  }
  // A copy: the callback may make the next show request, which replaces it.
  auto callback = OnAdsShown;
  callback(false);
}

void InterstitialAdController::LoadInterstitialAd(double delay) {
  Platform::DeveloperLog::Warning("LOAD AD");
  loadAdJob.Start(static_cast<float>(delay), Platform::Bind(this, &Self::Load));
}

bool InterstitialAdController::IsAdReady() const {
  return sdk.IsInterstitialReady(adsKey) || sdk.IsRewardedInterstitialAdReady(adsKey);
}

void InterstitialAdController::Load() {
  Platform::Log::Info("LOAD INTER");
  sdk.LoadInterstitial(adsKey);
}

void InterstitialAdController::OnInterstitialLoadedEvent(const std::string&,
                                                         const Platform::AdInfo&) {
  retryAttempt = 0;
}

void InterstitialAdController::OnInterstitialLoadFailedEvent(const std::string&,
                                                             const Platform::AdErrorInfo&) {
  retryAttempt++;
  LoadInterstitialAd(Utilities::RetryDelay(retryAttempt));
}

void InterstitialAdController::OnInterstitialDisplayedEvent(const std::string&,
                                                            const Platform::AdInfo&) {}

void InterstitialAdController::OnInterstitialClickedEvent(const std::string&,
                                                          const Platform::AdInfo&) {}

void InterstitialAdController::OnInterstitialHiddenEvent(const std::string&,
                                                         const Platform::AdInfo&) {
  auto callback = OnAdsShown;
  callback(true);
  if (withLoadNext) LoadInterstitialAd(0);
}

void InterstitialAdController::OnInterstitialAdFailedToDisplayEvent(const std::string&,
                                                                    const Platform::AdErrorInfo&,
                                                                    const Platform::AdInfo&) {
  auto callback = OnAdsShown;
  callback(false);
  LoadInterstitialAd(0);
}

}  // namespace Template_28::Ads
