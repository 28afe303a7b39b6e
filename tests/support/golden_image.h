#pragma once

#include <string>

namespace Platform {
class RenderDevice;
class UiSystem;
}  // namespace Platform

namespace TestSupport {

struct GoldenTolerance {
  int channel = 8;                      // per-channel difference still counted as equal (0-255)
  double maxDifferingFraction = 0.002;  // of all pixels
};

struct GoldenResult {
  bool matched = false;
  double differingFraction = 1.0;
  std::string message;  // why it failed, with the paths of the images written
};

// Where failed comparisons leave <name>.actual.png and <name>.diff.png:
// $ADDONSHELF_GOLDEN_OUT, else golden_out/ in the working directory (the
// build's test directory under ctest).
std::string GoldenOutputDir();

// Compares two PNG files pixel by pixel. On a mismatch the actual picture and
// a diff (differing pixels red over a dimmed copy) are written to
// GoldenOutputDir(). With ADDONSHELF_UPDATE_GOLDEN=1 in the environment the
// actual picture replaces the golden one instead.
GoldenResult ComparePng(const std::string& actualPath, const std::string& goldenPath,
                        const std::string& name, const GoldenTolerance& tolerance = {});

// Renders one frame of the UI headless through device (the engine's render
// service, which must be able to save a screenshot) and compares it with the
// golden PNG.
GoldenResult RenderAndCompare(Platform::UiSystem& ui, Platform::RenderDevice& device,
                              const std::string& goldenPath, const std::string& name,
                              const GoldenTolerance& tolerance = {});

}  // namespace TestSupport
