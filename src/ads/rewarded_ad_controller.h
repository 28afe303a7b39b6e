#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/ad_timer.h"
#include "ads/ad_unit_controller.h"
#include "engine/action.h"
#include "engine/tasks.h"
#include "platform/ad_mediation.h"

namespace Template_28::Ads {

// The rewarded unit: loads, retries failed loads with a growing wait, shows on
// request and reports the reward.
class RewardedAdController : public AdUnitController {
 public:
  // Its load waits follow `pause`, which must outlive it.
  RewardedAdController(Platform::AdMediation& sdk, Platform::TaskRunner& tasks, AdPause& pause,
                       std::string adsKey);
  ~RewardedAdController();
  RewardedAdController(const RewardedAdController&) = delete;
  RewardedAdController& operator=(const RewardedAdController&) = delete;

  // onSuccessCallback is called with true when the user earns the reward and
  // with false when no ad was ready. onAdClosed is called once the shown ad
  // is gone: true when it was hidden, false when it failed to display.
  void ShowRewardedAd(Platform::Action<bool> onSuccessCallback,
                      Platform::Action<bool> onAdClosed = {});
  bool IsAdReady() const;

  // The callbacks of the latest show request; they stay until the next one.
  Platform::Action<bool> OnSuccessCallback;
  Platform::Action<bool> OnAdClosed;

 private:
  void Load();
  void StartUntrackedLoad(float delay);

  void OnRewardedAdLoadedEvent(const std::string& adUnitId, const Platform::AdInfo& adInfo);
  void OnRewardedAdLoadFailedEvent(const std::string& adUnitId, const Platform::AdErrorInfo& error);
  void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const Platform::AdInfo& adInfo);
  void OnRewardedAdClickedEvent(const std::string& adUnitId, const Platform::AdInfo& adInfo);
  void OnRewardedAdRevenuePaidEvent(const std::string& adUnitId, const Platform::AdInfo& adInfo);
  void OnRewardedAdHiddenEvent(const std::string& adUnitId, const Platform::AdInfo& adInfo);
  void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId,
                                        const Platform::AdErrorInfo& error,
                                        const Platform::AdInfo& adInfo);
  void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId,
                                       const Platform::AdReward& reward,
                                       const Platform::AdInfo& adInfo);

  Platform::AdMediation& sdk;
  Platform::TaskRunner& tasks;
  AdPause& pause;
  int retryAttempt = 0;
  // The retry after a failed load; the next failure replaces it.
  AdTimer loadAdJob;
  // Loads nothing cancels; kept only so that they end with the controller.
  std::vector<std::unique_ptr<AdTimer>> untrackedLoads;
};

}  // namespace Template_28::Ads
