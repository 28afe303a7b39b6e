#pragma once

#include <string>
#include <utility>

#include "backends/desktop/install/bedrock_launcher.h"

namespace DesktopTest {

// A launcher as detection would report it.
inline Platform::Desktop::BedrockLauncher Launcher(bool flatpakInstalled, bool flatpakOnPath,
                                                   bool uiOnPath, bool clientOnPath,
                                                   std::string dataFolder = "") {
  Platform::Desktop::BedrockLauncher launcher;
  launcher.flatpakInstalled = flatpakInstalled;
  launcher.flatpakOnPath = flatpakOnPath;
  launcher.uiOnPath = uiOnPath;
  launcher.clientOnPath = clientOnPath;
  launcher.dataFolder = std::move(dataFolder);
  return launcher;
}

}  // namespace DesktopTest
