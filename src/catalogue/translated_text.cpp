#include "catalogue/translated_text.h"

#include <cstdint>
#include <cstring>

namespace Template_28::Core {
namespace {

constexpr std::size_t kCodeLimit = 255;
constexpr std::size_t kHeaderBytes = 1 + sizeof(std::uint32_t);

}  // namespace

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
    if (kept(i)) bytes += kHeaderBytes + byCode[i].first.size() + byCode[i].second.size();
  }
  packed_.reserve(bytes);
  for (std::size_t i = 0; i < byCode.size(); ++i) {
    if (!kept(i)) continue;
    const auto& [code, text] = byCode[i];
    const auto length = static_cast<std::uint32_t>(text.size());
    char header[kHeaderBytes];
    header[0] = static_cast<char>(code.size());
    std::memcpy(header + 1, &length, sizeof length);
    packed_.append(header, kHeaderBytes).append(code).append(text);
  }
}

TranslatedText TranslatedText::English(std::string_view text) {
  return TranslatedText(ByCode{{std::string(kFallbackCode), std::string(text)}});
}

std::optional<std::string_view> TranslatedText::Find(std::string_view code) const {
  const std::string_view packed = packed_;
  for (std::size_t at = 0; at < packed.size();) {
    const auto codeBytes = static_cast<unsigned char>(packed[at]);
    std::uint32_t textBytes;
    std::memcpy(&textBytes, packed.data() + at + 1, sizeof textBytes);
    const std::size_t codeAt = at + kHeaderBytes;
    if (packed.substr(codeAt, codeBytes) == code)
      return packed.substr(codeAt + codeBytes, textBytes);
    at = codeAt + codeBytes + textBytes;
  }
  return std::nullopt;
}

std::string_view TranslatedText::In(std::string_view code) const {
  // An empty translation is as good as none: the user still gets English.
  if (const auto own = Find(code); own && !own->empty()) return *own;
  if (const auto english = Find(kFallbackCode)) return *english;
  return {};
}

}  // namespace Template_28::Core
