#include "platform/http.h"

#include <string_view>

namespace Platform {

std::string UrlForLog(const std::string& url) {
  const auto scheme = url.find("://");
  const std::size_t authorityStart = scheme == std::string::npos ? 0 : scheme + 3;
  const auto authorityEnd = url.find_first_of("/?#", authorityStart);
  const std::string_view authority = std::string_view(url).substr(
      authorityStart,
      authorityEnd == std::string::npos ? std::string::npos : authorityEnd - authorityStart);
  // The last "@" ends the user part: a password may itself hold an "@".
  const auto at = authority.rfind('@');
  if (at == std::string_view::npos) return url;
  return url.substr(0, authorityStart) + "***" + url.substr(authorityStart + at);
}

}  // namespace Platform
