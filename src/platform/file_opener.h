#pragma once

#include <string>

namespace Platform {

// Hands a local file to the system's opener (on a phone, the app registered
// for its type; here, the game). Returns at once; no result comes back.
class FileOpener {
 public:
  virtual ~FileOpener() = default;
  virtual void OpenFile(const std::string& absolutePath) = 0;
};

}  // namespace Platform
