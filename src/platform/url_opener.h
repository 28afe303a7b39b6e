#pragma once

#include <string>

namespace Platform {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void OpenUrl(const std::string& url) = 0;
};

}  // namespace Platform
