#pragma once

#include <optional>
#include <string>

namespace Platform {

// The advertising settings the app's configuration supplies for the ads
// facade. Keys left empty keep ads off; unset values keep the facade's own
// defaults.
struct AdSettings {
  std::string sdkKey;
  std::string bannerAdKey;
  std::string interstitialAdKey;
  std::string rewardedAdKey;
  std::string appOpenAdKey;
  std::optional<std::string> nativeAdID;
  std::optional<float> popupDelay;      // seconds
  std::optional<float> adsDelay;        // seconds
  std::optional<float> rewardedChance;  // 0..1
};

}  // namespace Platform
