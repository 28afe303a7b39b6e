// UTF-8 helpers of the text layout: code points, never bytes, are the unit.

#include <algorithm>
#include <string>

#include "toolkit/ui_internal.h"

namespace Platform {

namespace UiDetail {

std::size_t CodePointLength(const std::string& s, std::size_t at) {
  const auto lead = static_cast<unsigned char>(s[at]);
  std::size_t n = 1;
  if ((lead >> 5) == 0x6) {
    n = 2;
  } else if ((lead >> 4) == 0xE) {
    n = 3;
  } else if ((lead >> 3) == 0x1E) {
    n = 4;
  }
  return std::min(n, s.size() - at);
}

std::size_t CountCodePoints(const std::string& s) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); i += CodePointLength(s, i)) ++count;
  return count;
}

}  // namespace UiDetail
}  // namespace Platform
