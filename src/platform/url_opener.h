#pragma once

#include <string>
#include <string_view>

namespace Platform {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual void OpenUrl(const std::string& url) = 0;
  // Shows a local folder in the desktop's file manager.
  virtual void OpenFolder(const std::string& absoluteFolder) = 0;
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

// A file: URI for an absolute path, as a desktop entry's %u receives it:
// every byte but the unreserved ones and '/' percent-encoded.
inline std::string FileUri(std::string_view absolutePath) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file://";
  for (const char c : absolutePath) {
    const auto byte = static_cast<unsigned char>(c);
    const bool keep = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                      (byte >= '0' && byte <= '9') || c == '-' || c == '.' || c == '_' ||
                      c == '~' || c == '/';
    if (keep) {
      uri += c;
    } else {
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xf];
    }
  }
  return uri;
}

}  // namespace Platform
