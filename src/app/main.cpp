#include <malloc.h>

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <iostream>

#include "app/app_options.h"
#include "app/application.h"
#include "app/asset_location.h"
#include "app/command_line.h"
#include "backends/sdl/sdl_context.h"
#include "backends/sdl/sdl_screen_metrics.h"
#include "catalogue/asset_checker.h"

int main(int argc, char** argv) {
  // Pictures, text lines and the renderer's texture storage come and go in
  // blocks of tens of KB to a few MB. Left to itself glibc raises its mmap
  // threshold past them once one is freed and then serves them from the heap,
  // which fragments and never shrinks while browsing; a fixed threshold maps
  // every such block and hands it back to the system when it is freed. Two
  // arenas serve the few decoding threads without a heap each.
  mallopt(M_MMAP_THRESHOLD, 64 * 1024);
  mallopt(M_ARENA_MAX, 2);
  AddonShelf::CommandLine commandLine;
  const auto cli = AddonShelf::MakeCommandLine(commandLine);
  if (const auto code = AddonShelf::ParseCommandLine(*cli, argc, argv, std::cout, std::cerr)) {
    return *code;
  }
  AddonShelf::AppOptions& options = commandLine.options;
  options.sizeGiven = cli->count("--width") > 0 || cli->count("--height") > 0;
  // Taken out of the environment before any thread starts: programs the app
  // opens (a browser, the game) must not end this start's notification.
  if (const char* id = std::getenv("DESKTOP_STARTUP_ID")) {
    options.startupId = id;
    unsetenv("DESKTOP_STARTUP_ID");
  }
  Platform::Sdl::NameWindowClass();

  if (options.assetsDir.empty()) {
    std::vector<std::string> tried;
    const auto found =
        AddonShelf::FindAssetsDir(AddonShelf::ExecutablePath(argc > 0 ? argv[0] : nullptr), &tried);
    if (!found) {
      std::cerr << "addonshelf: cannot find the assets; looked in:\n";
      for (const auto& place : tried) std::cerr << "  " << place << "\n";
      std::cerr << "Give the folder with --assets DIR.\n";
      return AddonShelf::kExitBadCommandLine;
    }
    options.assetsDir = *found;
  }
  if (*commandLine.seedOption) options.seed = commandLine.seed;
  if (!commandLine.safeArea.empty()) {
    options.safeArea = Platform::Sdl::ParseSafeArea(commandLine.safeArea);
    if (!options.safeArea) {
      std::cerr << "addonshelf: --safe-area: expected X,Y,W,H in pixels, got \""
                << commandLine.safeArea << "\" (see addonshelf --help)\n";
      return AddonShelf::kExitBadCommandLine;
    }
  }
  if (commandLine.checkAssets) {
    auto problems = Template_28::Core::CheckAssets(options.assetsDir);
    for (const auto& p : problems) std::cout << p << "\n";
    if (problems.empty()) std::cout << "assets OK: " << options.assetsDir << "\n";
    return problems.empty() ? AddonShelf::kExitSuccess : AddonShelf::kExitFailure;
  }
  if (!options.headless &&
      (!options.scriptPath.empty() || !options.tourDir.empty() || options.frames >= 0)) {
    options.headless = true;
  }
  return AddonShelf::RunApplication(options);
}
