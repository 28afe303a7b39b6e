#pragma once

#include <optional>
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
  // The languages and texts a text is made from, in the order written.
  using ByCode = std::vector<std::pair<std::string, std::string>>;
  static constexpr std::string_view kFallbackCode = "en";

  TranslatedText() = default;
  // A code given twice keeps its last text. A code longer than 255 bytes is
  // no locale's and is left out.
  explicit TranslatedText(const ByCode& byCode);
  // Written in English only.
  static TranslatedText English(std::string_view text);

  // The text in `code`, else (missing or empty) the English one, else empty.
  // Valid as long as this text is.
  std::string_view In(std::string_view code) const;
  // The text written for exactly `code`, if there is one.
  std::optional<std::string_view> Find(std::string_view code) const;
  bool empty() const { return packed_.empty(); }

 private:
  // Every language's text in one block, since a catalogue holds three texts
  // per mod in a handful of languages each: per language, the code's length
  // (one byte), the text's length (four bytes), the code, the text.
  std::string packed_;
};

}  // namespace Template_28::Core
