#pragma once

#include <string>

#include "ads/ad_unit_controller.h"
#include "engine/action.h"
#include "platform/ad_mediation.h"

namespace Platform {
class Clock;
}

namespace Template_28::Ads {

// The app-open unit: requests again at once whenever a load fails or an ad
// closes, and tells the facade's listeners each time an ad has loaded.
class AppOpenAdController : public AdUnitController {
 public:
  AppOpenAdController(Platform::AdMediation& sdk, const Platform::Clock& clock, std::string adsKey);
  AppOpenAdController(const AppOpenAdController&) = delete;
  AppOpenAdController& operator=(const AppOpenAdController&) = delete;

  // Requests at once; the delay is accepted for symmetry and has no effect.
  void LoadAd(float delay = 0);
  // Shows the ready ad, or requests one when none is ready. True when an ad
  // was asked to show; onAdClosed is then called once it is gone: true when
  // hidden, false when it failed to display.
  bool ShowAd(Platform::Action<bool> onAdClosed = {});

  // The facade's event, handed over right after construction.
  Platform::Event<>* OnOpenAdLoadedOnStart = nullptr;

 private:
  void OnAdLoadedEvent(const std::string& adUnitId, const Platform::AdInfo& adInfo);
  void OnAdLoadFailedEvent(const std::string& adUnitId, const Platform::AdErrorInfo& error);
  void OnAdHiddenEvent(const std::string& adUnitId, const Platform::AdInfo& adInfo);
  void OnAdDisplayFailedEvent(const std::string& adUnitId, const Platform::AdErrorInfo& error,
                              const Platform::AdInfo& adInfo);

  Platform::Action<bool> onAdClosed;

  Platform::AdMediation& sdk;
  const Platform::Clock& clock;
};

}  // namespace Template_28::Ads
