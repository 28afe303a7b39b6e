#pragma once

#include <string>
#include <string_view>

namespace Platform {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void OpenUrl(const std::string& url) = 0;
};

// Whether a URL is one the app hands to the system: http and https (with a
// "//" authority) and mailto, in any case, with no control character. Any
// other scheme (file:, javascript:, a custom handler's) could make the system
// open a local file or start a program.
inline bool IsOpenableUrl(std::string_view url) {
  for (const char c : url) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  }
  const auto colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string scheme(url.substr(0, colon));
  for (char& c : scheme) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  const std::string_view rest = url.substr(colon + 1);
  if (scheme == "http" || scheme == "https") return rest.size() > 2 && rest.substr(0, 2) == "//";
  return scheme == "mailto" && !rest.empty();
}

}  // namespace Platform
