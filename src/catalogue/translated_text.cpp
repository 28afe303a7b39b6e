#include "catalogue/translated_text.h"

#include <algorithm>

namespace Template_28::Core {

TranslatedText::TranslatedText(ByCode byCode) {
  byCode_.reserve(byCode.size());
  for (auto& entry : byCode) {
    const auto same = std::find_if(byCode_.begin(), byCode_.end(),
                                   [&](const auto& kept) { return kept.first == entry.first; });
    if (same == byCode_.end()) {
      byCode_.push_back(std::move(entry));
    } else {
      same->second = std::move(entry.second);
    }
  }
  byCode_.shrink_to_fit();
}

TranslatedText TranslatedText::English(std::string text) {
  ByCode byCode;
  byCode.emplace_back(std::string(kFallbackCode), std::move(text));
  return TranslatedText(std::move(byCode));
}

const std::string* TranslatedText::Find(std::string_view code) const {
  for (const auto& [own, text] : byCode_) {
    if (own == code) return &text;
  }
  return nullptr;
}

const std::string& TranslatedText::In(std::string_view code) const {
  static const std::string kNone;
  // An empty translation is as good as none: the user still gets English.
  if (const std::string* own = Find(code); own && !own->empty()) return *own;
  if (const std::string* english = Find(kFallbackCode)) return *english;
  return kNone;
}

}  // namespace Template_28::Core
