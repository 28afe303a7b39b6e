#pragma once

#include <string>
#include <vector>

namespace TestSupport {

// Add-on files that must never be installed, each as a zip's bytes with a
// part of the reason its refusal gives. The installer and the asset checker
// are both held to the whole list, with the default limits.
struct HostileAddon {
  std::string what;
  std::string bytes;
  std::string reason;
};
const std::vector<HostileAddon>& HostileAddons();

}  // namespace TestSupport
