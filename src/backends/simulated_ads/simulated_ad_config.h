#pragma once

#include "backends/desktop/app_config.h"

namespace Platform {
class JsonValue;
}

namespace Platform::Desktop {

enum class SimulatedAdFormat { Banner, Interstitial, Rewarded, AppOpen, Native };

// A value for each ad format; configured as one number for all or as an
// object with the keys banner, interstitial, rewarded, appOpen and native.
struct PerFormat {
  double banner = 0, interstitial = 0, rewarded = 0, appOpen = 0, native = 0;
  static PerFormat All(double value) { return {value, value, value, value, value}; }
  double Of(SimulatedAdFormat format) const;
};

// How the simulated ad networks behave (the `ads.simulated` settings).
struct SimulatedAdsConfig {
  double initSeconds = 1.0;                        // until the SDK reports that it is ready
  double rewardSeconds = 5.0;                      // a rewarded ad's countdown
  PerFormat fill = PerFormat::All(1.0);            // chance that a load succeeds, 0..1
  PerFormat loadSeconds = PerFormat::All(1.0);     // time a load takes
  PerFormat displayFailure = PerFormat::All(0.0);  // chance that a show fails, 0..1
};

// Reads an `ads.simulated` object over `config`: the keys it holds replace
// what config has (an object for a per-format value sets only the formats it
// names); unknown keys are ignored. A value of the wrong type or out of range
// throws Platform::JsonError naming the key and what was expected.
void ReadSimulatedAdsConfig(const Platform::JsonValue& simulated, SimulatedAdsConfig& config);

// The app configuration's "ads.simulated" section, read into `config` (which
// must outlive the reading).
ConfigSection SimulatedAdsSection(SimulatedAdsConfig& config);

}  // namespace Platform::Desktop
