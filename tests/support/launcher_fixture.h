#pragma once

#include <string>
#include <utility>

#include "backends/desktop/install/bedrock_launcher.h"

namespace DesktopTest {

// Where the fixture's launcher programs are said to be.
inline constexpr const char* kFlatpakProgram = "/opt/test/bin/flatpak";
inline constexpr const char* kUiProgram = "/opt/test/bin/mcpelauncher-ui-qt";
inline constexpr const char* kClientProgram = "/opt/test/bin/mcpelauncher-client";

// A launcher as detection would report it.
inline Platform::Desktop::BedrockLauncher Launcher(bool flatpakInstalled, bool flatpakOnPath,
                                                   bool uiOnPath, bool clientOnPath,
                                                   std::string dataFolder = "") {
  Platform::Desktop::BedrockLauncher launcher;
  launcher.flatpakInstalled = flatpakInstalled;
  if (flatpakOnPath) launcher.flatpakProgram = kFlatpakProgram;
  if (uiOnPath) launcher.uiProgram = kUiProgram;
  if (clientOnPath) launcher.clientProgram = kClientProgram;
  launcher.dataFolder = std::move(dataFolder);
  return launcher;
}

}  // namespace DesktopTest
