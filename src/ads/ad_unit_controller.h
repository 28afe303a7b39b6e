#pragma once

#include <string>
#include <utility>

namespace Template_28::Ads {

// What every ad unit controller has: the key of the one unit it drives.
class AdUnitController {
 public:
  std::string adsKey = "Default";

 protected:
  explicit AdUnitController(std::string key) { adsKey = std::move(key); }
};

}  // namespace Template_28::Ads
