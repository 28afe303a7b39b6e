#include "catalogue/translated_text.h"

#include <cstdint>

namespace Template_28::Core {
namespace {

constexpr std::size_t kCodeLimit = 255;

}  // namespace

char* WriteLength(char* at, std::size_t length) {
  while (length >= 0x80) {
    *at++ = static_cast<char>(0x80 | (length & 0x7f));
    length >>= 7;
  }
  *at++ = static_cast<char>(length);
  return at;
}

std::size_t LengthBytes(std::size_t length) {
  std::size_t bytes = 1;
  while (length >= 0x80) {
    length >>= 7;
    ++bytes;
  }
  return bytes;
}

std::size_t ReadLength(std::string_view bytes, std::size_t& at) {
  std::size_t length = 0;
  for (unsigned shift = 0; at < bytes.size(); shift += 7) {
    const auto byte = static_cast<unsigned char>(bytes[at++]);
    length |= static_cast<std::size_t>(byte & 0x7f) << shift;
    if (!(byte & 0x80)) break;
  }
  return length;
}

TranslatedText::TranslatedText(const ByCode& byCode) {
  // The languages kept: each code's last text.
  auto kept = [&](std::size_t i) {
    const std::string& code = byCode[i].first;
    if (code.size() > kCodeLimit) return false;
    for (std::size_t j = i + 1; j < byCode.size(); ++j) {
      if (byCode[j].first == code) return false;
    }
    return true;
  };
  std::size_t bytes = 0;
  for (std::size_t i = 0; i < byCode.size(); ++i) {
    const auto& [code, text] = byCode[i];
    if (kept(i)) bytes += 1 + LengthBytes(text.size()) + code.size() + text.size();
  }
  packed_.reserve(bytes);
  for (std::size_t i = 0; i < byCode.size(); ++i) {
    if (!kept(i)) continue;
    const auto& [code, text] = byCode[i];
    packed_.push_back(static_cast<char>(code.size()));
    char length[kMostLengthBytes];
    packed_.append(length, WriteLength(length, text.size()));
    packed_.append(code).append(text);
  }
}

TranslatedText TranslatedText::English(std::string_view text) {
  return TranslatedText(ByCode{{std::string(kFallbackCode), std::string(text)}});
}

std::optional<std::string_view> TranslatedTextView::Find(std::string_view code) const {
  for (std::size_t at = 0; at < packed_.size();) {
    const auto codeBytes = static_cast<unsigned char>(packed_[at++]);
    const std::size_t textBytes = ReadLength(packed_, at);
    if (packed_.substr(at, codeBytes) == code) return packed_.substr(at + codeBytes, textBytes);
    at += codeBytes + textBytes;
  }
  return std::nullopt;
}

std::string_view TranslatedTextView::In(std::string_view code) const {
  // An empty translation is as good as none: the user still gets English.
  if (const auto own = Find(code); own && !own->empty()) return *own;
  if (const auto english = Find(TranslatedText::kFallbackCode)) return *english;
  return {};
}

}  // namespace Template_28::Core
