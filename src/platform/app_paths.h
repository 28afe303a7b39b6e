#pragma once

#include <string>

namespace Platform {

struct AppPaths {
  std::string persistentDataPath;  // writable data folder, no trailing slash
  std::string packagedAssetsPath;  // the app package's assets, no trailing slash
  std::string applicationIdentifier;  // e.g. "com.addonshelf.app"
};

}  // namespace Platform
