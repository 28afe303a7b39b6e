#include "ads/rewarded_ad_controller.h"

#include <algorithm>
#include <utility>

#include "ads/utilities.h"
#include "engine/log.h"

namespace Template_28::Ads {

using Self = RewardedAdController;

RewardedAdController::RewardedAdController(Platform::AdMediation& mediation,
                                           Platform::TaskRunner& runner, std::string key)
    : AdUnitController(std::move(key)), sdk(mediation), tasks(runner) {
  auto& events = sdk.rewardedEvents;
  subscriptions.Add(events.OnAdLoadedEvent, Platform::Bind(this, &Self::OnRewardedAdLoadedEvent));
  subscriptions.Add(events.OnAdLoadFailedEvent,
                    Platform::Bind(this, &Self::OnRewardedAdLoadFailedEvent));
  subscriptions.Add(events.OnAdDisplayedEvent,
                    Platform::Bind(this, &Self::OnRewardedAdDisplayedEvent));
  subscriptions.Add(events.OnAdClickedEvent, Platform::Bind(this, &Self::OnRewardedAdClickedEvent));
  subscriptions.Add(events.OnAdRevenuePaidEvent,
                    Platform::Bind(this, &Self::OnRewardedAdRevenuePaidEvent));
  subscriptions.Add(events.OnAdHiddenEvent, Platform::Bind(this, &Self::OnRewardedAdHiddenEvent));
  subscriptions.Add(events.OnAdDisplayFailedEvent,
                    Platform::Bind(this, &Self::OnRewardedAdFailedToDisplayEvent));
  subscriptions.Add(events.OnAdReceivedRewardEvent,
                    Platform::Bind(this, &Self::OnRewardedAdReceivedRewardEvent));
  StartUntrackedLoad(0);
}

RewardedAdController::~RewardedAdController() {
  loadAdJob.Kill();
  for (auto& job : untrackedLoads) job.Kill();
}

void RewardedAdController::ShowRewardedAd(Platform::Action<bool> onSuccessCallback,
                                          Platform::Action<bool> onAdClosed) {
  Platform::Log::Info("-->> ShowRewardedAd");
  OnSuccessCallback = std::move(onSuccessCallback);
  OnAdClosed = std::move(onAdClosed);
  if (IsAdReady()) {
    sdk.ShowRewardedAd(adsKey, std::nullopt, std::nullopt);
    return;
  }
  // A copy: the callback may make the next show request, which replaces it.
  auto callback = OnSuccessCallback;
  callback(false);
}

bool RewardedAdController::IsAdReady() const {
  return sdk.IsRewardedAdReady(adsKey) || sdk.IsRewardedInterstitialAdReady(adsKey);
}

Platform::Task RewardedAdController::LoadJob(float delay) {
  co_await Platform::WaitForSeconds{delay};
  sdk.LoadRewardedAd(adsKey);
}

void RewardedAdController::StartTrackedLoad(float delay) {
  loadAdJob.Kill();
  loadAdJob = tasks.Start(LoadJob(delay), nullptr, "RewardedLoadJob");
}

void RewardedAdController::StartUntrackedLoad(float delay) {
  std::erase_if(untrackedLoads, [](const Platform::TaskHandle& job) { return !job.IsRunning(); });
  untrackedLoads.push_back(tasks.Start(LoadJob(delay), nullptr, "RewardedLoadJob"));
}

void RewardedAdController::OnRewardedAdLoadedEvent(const std::string&, const Platform::AdInfo&) {
  retryAttempt = 0;
}

void RewardedAdController::OnRewardedAdLoadFailedEvent(const std::string&,
                                                       const Platform::AdErrorInfo&) {
  retryAttempt++;
  StartTrackedLoad(Utilities::RetryDelay(retryAttempt));
}

void RewardedAdController::OnRewardedAdDisplayedEvent(const std::string&, const Platform::AdInfo&) {
}

void RewardedAdController::OnRewardedAdClickedEvent(const std::string&, const Platform::AdInfo&) {}

void RewardedAdController::OnRewardedAdRevenuePaidEvent(const std::string&,
                                                        const Platform::AdInfo&) {}

void RewardedAdController::OnRewardedAdHiddenEvent(const std::string&, const Platform::AdInfo&) {
  auto callback = OnAdClosed;
  callback(true);
  StartUntrackedLoad(0);
}

void RewardedAdController::OnRewardedAdFailedToDisplayEvent(const std::string&,
                                                            const Platform::AdErrorInfo&,
                                                            const Platform::AdInfo&) {
  auto callback = OnAdClosed;
  callback(false);
  StartUntrackedLoad(0);
}

void RewardedAdController::OnRewardedAdReceivedRewardEvent(const std::string&,
                                                           const Platform::AdReward&,
                                                           const Platform::AdInfo&) {
  auto callback = OnSuccessCallback;
  callback(true);
}

}  // namespace Template_28::Ads
