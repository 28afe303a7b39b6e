#pragma once

#include <string>
#include <utility>

#include "engine/subscriptions.h"

namespace Template_28::Ads {

// What every ad unit controller has: the key of the one unit it drives, and
// its listeners on the SDK's events, removed when the controller goes (the SDK
// object may outlive it in a test or at shutdown).
class AdUnitController {
 public:
  std::string adsKey = "Default";

 protected:
  explicit AdUnitController(std::string key) { adsKey = std::move(key); }
  Platform::Subscriptions subscriptions;
};

}  // namespace Template_28::Ads
