#pragma once

#include <cstddef>
#include <string_view>

namespace Platform::Desktop {

// One UTF-8 sequence at text[at]: the code point, how many bytes it took
// (at least one, so a reader always moves on) and whether it is well-formed
// (complete, shortest form, no surrogate, at most U+10FFFF).
struct Utf8Sequence {
  char32_t codePoint = 0;
  std::size_t length = 1;
  bool valid = false;
};

inline Utf8Sequence ReadUtf8Sequence(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length = 0;
  char32_t c = 0;
  char32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, c = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, c = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, c = lead & 0x07, minimum = 0x10000;
  }
  std::size_t taken = 1;
  while (length > 0 && taken < length && at + taken < text.size() &&
         (static_cast<unsigned char>(text[at + taken]) & 0xC0) == 0x80) {
    c = (c << 6) | (static_cast<unsigned char>(text[at + taken]) & 0x3F);
    ++taken;
  }
  const bool valid = length > 0 && taken == length && c >= minimum && c <= 0x10FFFF &&
                     !(c >= 0xD800 && c <= 0xDFFF);
  return {c, taken, valid};
}

}  // namespace Platform::Desktop
