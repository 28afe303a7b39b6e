#pragma once

#include <string>

namespace Platform {

struct AppPaths {
  std::string persistentDataPath;     // writable data folder, no trailing slash
  std::string packagedAssetsPath;     // the app package's assets, no trailing slash
  std::string applicationIdentifier;  // e.g. "com.addonshelf.app"
  // Where manual installs are saved for the user to import (the downloads
  // folder); named to the user when a save succeeds.
  std::string downloadsPath;
};

}  // namespace Platform
