#pragma once

#include <string>

namespace Platform {
class RandomSource;
}

namespace Template_28::Ads {

class Utilities {
 public:
  // True when a uniform draw in [0, 1] (both ends included) is at most chance.
  static bool CheckChance(float chance, Platform::RandomSource& random);

  // Wait before the next load after `failures` failed ones in a row:
  // 2^min(6, failures) seconds.
  static float RetryDelay(int failures);

  // Shortest decimal form that reads back as the same number, as log lines
  // show numbers.
  static std::string NumberText(double value);
  static std::string NumberText(float value);
};

}  // namespace Template_28::Ads
