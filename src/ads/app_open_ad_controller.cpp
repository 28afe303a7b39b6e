#include "ads/app_open_ad_controller.h"

#include <utility>

#include "ads/utilities.h"
#include "engine/clock.h"
#include "engine/log.h"

namespace Template_28::Ads {

using Self = AppOpenAdController;

AppOpenAdController::AppOpenAdController(Platform::AdMediation& mediation,
                                         const Platform::Clock& wallClock, std::string key)
    : AdUnitController(std::move(key)), sdk(mediation), clock(wallClock) {
  auto& events = sdk.appOpenEvents;
  subscriptions.Add(events.OnAdLoadedEvent, Platform::Bind(this, &Self::OnAdLoadedEvent));
  subscriptions.Add(events.OnAdLoadFailedEvent, Platform::Bind(this, &Self::OnAdLoadFailedEvent));
  subscriptions.Add(events.OnAdHiddenEvent, Platform::Bind(this, &Self::OnAdHiddenEvent));
  subscriptions.Add(events.OnAdDisplayFailedEvent,
                    Platform::Bind(this, &Self::OnAdDisplayFailedEvent));
}

void AppOpenAdController::LoadAd(float) {
  sdk.LoadAppOpenAd(adsKey);
}

bool AppOpenAdController::ShowAd(Platform::Action<bool> onClosed) {
  if (sdk.IsAppOpenAdReady(adsKey)) {
    onAdClosed = std::move(onClosed);
    sdk.ShowAppOpenAd(adsKey, std::nullopt, std::nullopt);
    return true;
  }
  sdk.LoadAppOpenAd(adsKey);
  return false;
}

void AppOpenAdController::OnAdLoadedEvent(const std::string&, const Platform::AdInfo&) {
  Platform::DeveloperLog::Warning(
      "LOADED -> " + Utilities::NumberText(static_cast<float>(clock.RealTimeSinceStartup())));
  if (OnOpenAdLoadedOnStart) OnOpenAdLoadedOnStart->Invoke();
}

void AppOpenAdController::OnAdLoadFailedEvent(const std::string&, const Platform::AdErrorInfo&) {
  LoadAd();
}

void AppOpenAdController::OnAdHiddenEvent(const std::string&, const Platform::AdInfo&) {
  auto callback = std::move(onAdClosed);
  onAdClosed = {};
  callback(true);
  LoadAd();
}

void AppOpenAdController::OnAdDisplayFailedEvent(const std::string&, const Platform::AdErrorInfo&,
                                                 const Platform::AdInfo&) {
  auto callback = std::move(onAdClosed);
  onAdClosed = {};
  callback(false);
}

}  // namespace Template_28::Ads
