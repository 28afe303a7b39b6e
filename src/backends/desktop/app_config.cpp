#include "backends/desktop/app_config.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <span>

#include "engine/json_reader.h"

namespace Platform::Desktop {
namespace {

// A configuration file is small; anything near this is a mistake.
constexpr JsonLimits kConfigLimits{1024 * 1024, 32};

// One known key of an object: how a value (of any type) at it is read into
// the configuration. A new setting is one more row.
struct Setting {
  const char* key;
  void (*read)(const JsonValue& value, AppConfig& config);
};

void ReadSection(const JsonValue& object, std::span<const Setting> settings, AppConfig& config) {
  object.ExpectObject();
  for (const Setting& setting : settings) {
    if (const auto value = object.Find(setting.key)) setting.read(*value, config);
  }
}

std::string NonEmptyText(const JsonValue& value) {
  std::string text = value.Text("a text that is not empty");
  if (text.empty()) value.Fail("expected a text that is not empty, found an empty text");
  return text;
}

// The bounds of every numeric key, each written once.
// The loading screen lasts 1 s + twice the popup delay; a minute is already long.
constexpr ConfigRange kPopupDelay{0, 60, false, "seconds"};
constexpr ConfigRange kAdsDelay{0, 86400, false, "seconds"};
constexpr ConfigRange kRewardedChance{0, 1};
// A deadline of nothing would fail every download at once.
constexpr ConfigRange kDownloadDeadline{0, DownloadOptions::kMaxDeadlineSeconds, true, "seconds"};
constexpr ConfigRange kMaxDownload{0, DownloadOptions::kMaxMaxMiB, true, "MiB"};

std::string BoundText(double bound) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", bound);
  return text;
}

// An ad key of the wrong type is as good as a missing one: ads stay off and
// the ads facade names the key once, never its value.
std::string AdKey(const JsonValue& value) {
  return value.json().is_string() ? value.json().get<std::string>() : std::string();
}

const Setting kInstaller[] = {
    {"downloadsDir", [](const JsonValue& v, AppConfig& c) { c.plugin.downloadsDir = v.Text(); }},
    {"minecraftInstalled",
     [](const JsonValue& v, AppConfig& c) {
       // null: look for a launcher, as when the key is left out.
       if (v.IsNull()) {
         c.plugin.minecraftInstalled.reset();
       } else {
         c.plugin.minecraftInstalled = v.Bool("true, false or null");
       }
     }},
    {"openCommand",
     [](const JsonValue& v, AppConfig& c) {
       static constexpr const char* kExpected = "a list of one or more texts";
       v.ExpectList(kExpected);
       if (v.json().empty()) v.Fail(std::string("expected ") + kExpected + ", found an empty list");
       std::vector<std::string> command;
       v.ForEachElement([&](const JsonValue& part) { command.push_back(NonEmptyText(part)); });
       c.fileOpener.openCommand = std::move(command);
     }},
    {"downloadTimeoutSeconds",
     [](const JsonValue& v, AppConfig& c) {
       c.download.deadlineSeconds = kDownloadDeadline.Read(v);
     }},
    {"maxDownloadMiB",
     [](const JsonValue& v, AppConfig& c) {
       // At least one byte: the bound is above 0.
       const double bytes = kMaxDownload.Read(v) * (1 << 20);
       c.download.maxBytes = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(bytes));
     }},
};

const Setting kAds[] = {
    {"sdkKey", [](const JsonValue& v, AppConfig& c) { c.ads.sdkKey = AdKey(v); }},
    {"bannerAdKey", [](const JsonValue& v, AppConfig& c) { c.ads.bannerAdKey = AdKey(v); }},
    {"interstitialAdKey",
     [](const JsonValue& v, AppConfig& c) { c.ads.interstitialAdKey = AdKey(v); }},
    {"rewardedAdKey", [](const JsonValue& v, AppConfig& c) { c.ads.rewardedAdKey = AdKey(v); }},
    {"appOpenAdKey", [](const JsonValue& v, AppConfig& c) { c.ads.appOpenAdKey = AdKey(v); }},
    {"nativeAdID", [](const JsonValue& v, AppConfig& c) { c.ads.nativeAdID = NonEmptyText(v); }},
    {"popupDelay",
     [](const JsonValue& v, AppConfig& c) {
       c.ads.popupDelay = static_cast<float>(kPopupDelay.Read(v));
     }},
    {"adsDelay", [](const JsonValue& v,
                    AppConfig& c) { c.ads.adsDelay = static_cast<float>(kAdsDelay.Read(v)); }},
    {"rewardedChance",
     [](const JsonValue& v, AppConfig& c) {
       c.ads.rewardedChance = static_cast<float>(kRewardedChance.Read(v));
     }},
};

const Setting kTopLevel[] = {
    {"applicationIdentifier",
     [](const JsonValue& v, AppConfig& c) { c.applicationIdentifier = NonEmptyText(v); }},
    {"storePageUrl",
     [](const JsonValue& v, AppConfig& c) {
       // Only a web address reaches the opener: no file, no option, no other scheme.
       static constexpr const char* kExpected = "an http:// or https:// address, or null";
       if (v.IsNull()) {
         c.storePageUrl.clear();
         return;
       }
       const std::string url = v.Text(kExpected);
       if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
         v.Fail(std::string("expected ") + kExpected + ", found another text");
       }
       c.storePageUrl = url;
     }},
    {"installer", [](const JsonValue& v, AppConfig& c) { ReadSection(v, kInstaller, c); }},
    {"ads", [](const JsonValue& v, AppConfig& c) { ReadSection(v, kAds, c); }},
};

}  // namespace

std::string ConfigRange::Expected() const {
  std::string text = "a number";
  if (*unit) text += std::string(" of ") + unit;
  if (aboveMin) return text + " above " + BoundText(min) + " and at most " + BoundText(max);
  return text + " from " + BoundText(min) + " to " + BoundText(max);
}

double ConfigRange::Read(const JsonValue& value) const {
  const std::string expected = Expected();
  const double number = value.Number(min, max, expected);
  if (aboveMin && number <= min) {
    value.Fail("expected " + expected + ", found " + BoundText(number));
  }
  return number;
}

void ApplyConfigLayer(const JsonDocument& layer, AppConfig& config,
                      const std::vector<ConfigSection>& sections) {
  const JsonValue root = layer.Root();
  if (!root.json().is_object()) root.FailExpected("a JSON object at the top level");
  ReadSection(root, kTopLevel, config);
  for (const ConfigSection& section : sections) {
    // The objects on the way were checked above, where they are known keys.
    std::optional<JsonValue> value = root;
    for (const std::string& key : section.path) {
      if (value) value = value->Find(key);
    }
    if (value) section.read(*value);
  }
}

AppConfig LoadAppConfig(const std::string& assetsDir, const std::string& userConfigPath,
                        const std::string& overridePath,
                        const std::vector<ConfigSection>& sections) {
  AppConfig config;
  ApplyConfigLayer(JsonDocument::ReadFile(assetsDir + "/config.json", kConfigLimits), config,
                   sections);
  // The user's file is optional; a FIFO or a folder in its place is still
  // refused by the reader rather than skipped.
  std::error_code ec;
  if (!userConfigPath.empty() && std::filesystem::symlink_status(userConfigPath, ec).type() !=
                                     std::filesystem::file_type::not_found) {
    ApplyConfigLayer(JsonDocument::ReadFile(userConfigPath, kConfigLimits), config, sections);
  }
  if (!overridePath.empty()) {
    ApplyConfigLayer(JsonDocument::ReadFile(overridePath, kConfigLimits), config, sections);
  }
  return config;
}

}  // namespace Platform::Desktop
