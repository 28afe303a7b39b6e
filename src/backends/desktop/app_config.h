#pragma once

#include <functional>
#include <string>
#include <vector>

#include "backends/desktop/java/desktop_minecraft_plugin.h"
#include "platform/ad_settings.h"

namespace Platform {
class JsonDocument;
class JsonValue;
}  // namespace Platform

namespace Platform::Desktop {

// Everything the app's configuration holds, read once at start; each part
// goes to the one service that uses it.
struct AppConfig {
  std::string applicationIdentifier = "com.addonshelf.app";
  InstallerOptions installer;
  AdSettings ads;
  // The store page "Rate us" opens: an http(s) address, or empty for none.
  std::string storePageUrl;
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
