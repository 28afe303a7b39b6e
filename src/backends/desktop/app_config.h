#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ad_settings.h"

namespace Platform {
class JsonDocument;
class JsonValue;
}  // namespace Platform

namespace Platform::Desktop {

// The config's "installer" object holds the options of three services; each
// gets only its own.

// The manual-install plugin ("downloadsDir", "minecraftInstalled").
struct PluginOptions {
  // Where manual installs save add-ons; empty means the user's download folder.
  std::string downloadsDir;
  // Overrides the search for a Bedrock launcher when set.
  std::optional<bool> minecraftInstalled;
};

// The automatic install's file opener ("openCommand").
struct FileOpenerOptions {
  // "%f" stands for the file's absolute path, else it is appended; empty
  // means the road is chosen from what of the Bedrock launcher is installed.
  std::vector<std::string> openCommand;
};

// The HTTP client ("downloadTimeoutSeconds", "maxDownloadMiB").
struct DownloadOptions {
  // Long enough for a large add-on over a slow mobile link (300 MB at about
  // 3 Mbit/s), short enough that a stalled server is given up on.
  static constexpr double kDefaultDeadlineSeconds = 900;
  static constexpr double kMaxDeadlineSeconds = 86400;
  // Add-ons are tens of megabytes; a body past this is not one, and an
  // endless one must not fill the disk.
  static constexpr double kDefaultMaxMiB = 1024;
  static constexpr double kMaxMaxMiB = 1024 * 1024;

  // The longest a download may take, start to end.
  double deadlineSeconds = kDefaultDeadlineSeconds;
  // The most a body may hold when its caller knows no size of its own.
  std::uint64_t maxBytes = static_cast<std::uint64_t>(kDefaultMaxMiB) << 20;
};

// Everything the app's configuration holds, read once at start; each part
// goes to the one service that uses it.
struct AppConfig {
  std::string applicationIdentifier = "com.addonshelf.app";
  PluginOptions plugin;
  FileOpenerOptions fileOpener;
  DownloadOptions download;
  AdSettings ads;
  // The store page "Rate us" opens: an http(s) address, or empty for none.
  std::string storePageUrl;
};

// The bounds of a numeric setting, written once: the check and the phrase an
// error shows ("a number of seconds from 0 to 60") both come from here.
struct ConfigRange {
  double min = 0;
  double max = 0;
  // The minimum itself is refused ("above 0 and at most 86400").
  bool aboveMin = false;
  // What the number counts, for the phrase ("seconds"); empty for a plain number.
  const char* unit = "";

  std::string Expected() const;
  // The number at `value` within these bounds; throws Platform::JsonError
  // "expected <Expected()>, found ..." otherwise.
  double Read(const Platform::JsonValue& value) const;
};

// A part of the configuration that a service above this layer types itself
// (the simulated ad networks read "ads.simulated"), read in the same pass and
// under the same rule: `read` gets the value at `path` of each file that
// holds one, in file order, and throws Platform::JsonError for a bad value.
struct ConfigSection {
  std::vector<std::string> path;
  std::function<void(const Platform::JsonValue&)> read;
};

// Reads <assetsDir>/config.json, then the user's own file at userConfigPath
// (skipped when empty or naming nothing), then the file at overridePath
// (--config; when not empty it must exist), each over the ones before.
// Throws Platform::JsonError, one line naming the file, the line, the key
// path and what was expected: for a missing shipped or override file, one
// that is not a readable JSON object, and any known key of the wrong type or
// out of its range. The ad keys are the exception: one of the wrong type
// counts as missing, so ads stay off with the facade's warning.
AppConfig LoadAppConfig(const std::string& assetsDir, const std::string& userConfigPath,
                        const std::string& overridePath,
                        const std::vector<ConfigSection>& sections = {});

// Applies one configuration file over `config`, checking it on its own so
// that a refusal names the file that holds the value: objects key by key, any
// other value (lists included) replaced whole; unknown keys are ignored.
void ApplyConfigLayer(const Platform::JsonDocument& layer, AppConfig& config,
                      const std::vector<ConfigSection>& sections = {});

}  // namespace Platform::Desktop
