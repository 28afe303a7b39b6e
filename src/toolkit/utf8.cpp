// UTF-8 helpers of the text layout: code points, never bytes, are the unit.

#include <string_view>

#include "toolkit/ui_internal.h"

namespace Platform {

namespace UiDetail {

std::size_t CountCodePoints(std::string_view s) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < s.size(); i += CodePointLength(s, i)) ++count;
  return count;
}

}  // namespace UiDetail
}  // namespace Platform
