#include "backends/simulated_ads/simulated_ad_config.h"

#include <string>

#include "engine/json_reader.h"

namespace Platform::Desktop {

double PerFormat::Of(SimulatedAdFormat format) const {
  switch (format) {
    case SimulatedAdFormat::Banner:
      return banner;
    case SimulatedAdFormat::Interstitial:
      return interstitial;
    case SimulatedAdFormat::Rewarded:
      return rewarded;
    case SimulatedAdFormat::AppOpen:
      return appOpen;
    case SimulatedAdFormat::Native:
      return native;
  }
  return 0;
}

namespace {

struct Range {
  double min;
  double max;
  const char* expected;
};

constexpr Range kChance{0.0, 1.0, "a number from 0 to 1"};
constexpr Range kSeconds{0.0, 3600.0, "a number of seconds from 0 to 3600"};

double Read(const JsonValue& value, Range range) {
  return value.Number(range.min, range.max, range.expected);
}

void ReadPerFormat(const JsonValue& value, Range range, PerFormat& out) {
  if (value.json().is_number()) {
    out = PerFormat::All(Read(value, range));
    return;
  }
  value.ExpectObject(std::string(range.expected) +
                     " or an object with banner, interstitial, rewarded, appOpen, native");
  const std::pair<const char*, double*> fields[] = {
      {"banner", &out.banner},     {"interstitial", &out.interstitial},
      {"rewarded", &out.rewarded}, {"appOpen", &out.appOpen},
      {"native", &out.native},
  };
  for (const auto& [name, target] : fields) {
    if (const auto field = value.Find(name)) *target = Read(*field, range);
  }
}

}  // namespace

void ReadSimulatedAdsConfig(const JsonValue& simulated, SimulatedAdsConfig& config) {
  simulated.ExpectObject();
  if (const auto v = simulated.Find("initSeconds")) config.initSeconds = Read(*v, kSeconds);
  if (const auto v = simulated.Find("rewardSeconds")) config.rewardSeconds = Read(*v, kSeconds);
  if (const auto v = simulated.Find("fill")) ReadPerFormat(*v, kChance, config.fill);
  if (const auto v = simulated.Find("loadSeconds")) ReadPerFormat(*v, kSeconds, config.loadSeconds);
  if (const auto v = simulated.Find("displayFailure")) {
    ReadPerFormat(*v, kChance, config.displayFailure);
  }
}

ConfigSection SimulatedAdsSection(SimulatedAdsConfig& config) {
  return {{"ads", "simulated"},
          [&config](const JsonValue& simulated) { ReadSimulatedAdsConfig(simulated, config); }};
}

}  // namespace Platform::Desktop
