// The configuration: the shipped file, the user's file and an override (the
// input's three parts, cut at NUL bytes), read and merged as at start.
// Whatever is accepted lies within the documented ranges.
#include <cmath>
#include <cstdint>
#include <string>

#include "backends/desktop/app_config.h"
#include "backends/simulated_ads/simulated_ad_config.h"
#include "engine/json_reader.h"
#include "fuzz_support.h"

namespace {

bool Within(double v, double lo, double hi) {
  return std::isfinite(v) && v >= lo && v <= hi;
}

void CheckPerFormat(const Platform::Desktop::PerFormat& p, double hi) {
  using F = Platform::Desktop::SimulatedAdFormat;
  for (F f : {F::Banner, F::Interstitial, F::Rewarded, F::AppOpen, F::Native}) {
    FuzzSupport::Require(Within(p.Of(f), 0, hi), "per-format values within range");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parts = FuzzSupport::SplitAtNul(data, size, 3);
  const std::string dir = FuzzSupport::ScratchDir() + "/config";
  FuzzSupport::WriteFile(dir + "/assets/config.json", parts[0]);
  FuzzSupport::WriteFile(dir + "/user.json", parts[1]);
  FuzzSupport::WriteFile(dir + "/override.json", parts[2]);
  Platform::Desktop::AppConfig config;
  Platform::Desktop::SimulatedAdsConfig sim;
  try {
    config = Platform::Desktop::LoadAppConfig(dir + "/assets", dir + "/user.json",
                                              dir + "/override.json",
                                              {Platform::Desktop::SimulatedAdsSection(sim)});
  } catch (const Platform::JsonError& e) {
    FuzzSupport::Require(std::string(e.what()).find('\n') == std::string::npos,
                         "a refusal is one line");
    return 0;
  }
  FuzzSupport::Require(!config.applicationIdentifier.empty(), "an application identifier");
  for (const auto& part : config.fileOpener.openCommand) {
    FuzzSupport::Require(!part.empty(), "no empty command word");
  }
  const double deadline = config.download.deadlineSeconds;
  FuzzSupport::Require(Within(deadline, 0, 86400) && deadline > 0, "download deadline in range");
  FuzzSupport::Require(config.download.maxBytes > 0, "a download bound of at least a byte");
  const auto& ads = config.ads;
  if (ads.popupDelay) FuzzSupport::Require(Within(*ads.popupDelay, 0, 60), "popupDelay in range");
  if (ads.adsDelay) FuzzSupport::Require(Within(*ads.adsDelay, 0, 86400), "adsDelay in range");
  if (ads.rewardedChance) {
    FuzzSupport::Require(Within(*ads.rewardedChance, 0, 1), "rewardedChance in range");
  }
  if (ads.nativeAdID) FuzzSupport::Require(!ads.nativeAdID->empty(), "a native ad unit");
  FuzzSupport::Require(Within(sim.initSeconds, 0, 3600) && Within(sim.rewardSeconds, 0, 3600),
                       "simulated seconds in range");
  CheckPerFormat(sim.fill, 1);
  CheckPerFormat(sim.loadSeconds, 3600);
  CheckPerFormat(sim.displayFailure, 1);
  return 0;
}
