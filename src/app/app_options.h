#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/screen.h"

namespace AddonShelf {

// What the command line chose.
struct AppOptions {
  bool headless = false;
  bool verbose = false;  // info lines of the log on the console too
  int frames = -1;       // headless: frames to run, then exit
  std::string dataDir;
  std::string assetsDir;
  std::string configPath;
  std::string screenshotPath;  // headless: written after the frames
  std::string scriptPath;      // headless: automation script
  std::string tourDir;         // headless: built-in tour into this folder
  std::string tourLocale;      // with tourDir: a locale code, or "all" (DIR/<code>/ each)
  std::optional<std::uint32_t> seed;
  std::optional<Platform::PixelRect> safeArea;
  int width = 540;
  int height = 960;
  // --width or --height was given: the window takes that size instead of
  // one fitted to the display.
  bool sizeGiven = false;
  // The launcher's startup-notification id (DESKTOP_STARTUP_ID), to be
  // completed once the window shows.
  std::string startupId;
  // "native" (in-process, no JVM) or "jni" (the Java plugin in an embedded JVM).
  std::string javaBridge = "native";
  // jni: jars searched before the shipped plugin.
  std::vector<std::string> javaClassPath;
  // jni: the Java home of the JVM; empty: JAVA_HOME, else Debian's default.
  std::string javaHome;
};

}  // namespace AddonShelf
