#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Template_28::Core {

// A catalogue text (a mod's title, summary or description) in every language
// it was written in, by locale code ("en", "pt-BR"). English is the fallback
// for a language that has no text of its own.
class TranslatedText {
 public:
  // A handful of languages: a list is smaller than a tree and as fast to
  // search, and a catalogue holds three of them per mod.
  using ByCode = std::vector<std::pair<std::string, std::string>>;
  static constexpr std::string_view kFallbackCode = "en";

  TranslatedText() = default;
  // A code given twice keeps its last text.
  explicit TranslatedText(ByCode byCode);
  // Written in English only.
  static TranslatedText English(std::string text);

  // The text in `code`, else (missing or empty) the English one, else empty.
  const std::string& In(std::string_view code) const;
  // The text written for exactly `code`, or nullptr.
  const std::string* Find(std::string_view code) const;
  bool empty() const { return byCode_.empty(); }
  const ByCode& byCode() const { return byCode_; }

 private:
  ByCode byCode_;
};

}  // namespace Template_28::Core
