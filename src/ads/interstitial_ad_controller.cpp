#include "ads/interstitial_ad_controller.h"

#include <utility>

#include "ads/utilities.h"
#include "engine/log.h"

namespace Template_28::Ads {

using Self = InterstitialAdController;

InterstitialAdController::InterstitialAdController(Platform::AdMediation& mediation,
                                                   Platform::TaskRunner& runner, std::string key)
    : AdUnitController(std::move(key)), sdk(mediation), tasks(runner) {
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
  untrackedLoads.push_back(tasks.Start(LoadJob(0), nullptr, "InterstitialLoadJob"));
}

InterstitialAdController::~InterstitialAdController() {
  loadAdJob.Kill();
  for (auto& job : untrackedLoads) job.Kill();
}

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
  StartTrackedLoad(static_cast<float>(delay));
}

bool InterstitialAdController::IsAdReady() const {
  return sdk.IsInterstitialReady(adsKey) || sdk.IsRewardedInterstitialAdReady(adsKey);
}

Platform::Task InterstitialAdController::LoadJob(float delay) {
  co_await Platform::WaitForSeconds{delay};
  Platform::Log::Info("LOAD INTER");
  sdk.LoadInterstitial(adsKey);
}

void InterstitialAdController::StartTrackedLoad(float delay) {
  loadAdJob.Kill();
  loadAdJob = tasks.Start(LoadJob(delay), nullptr, "InterstitialLoadJob");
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
