#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Template_28::Core {

// A catalogue text (a mod's title, summary or description) in every language
// it was written in, by locale code ("en", "pt-BR"), read in place from the
// packed bytes of a TranslatedText or of a catalogue entry. English is the
// fallback for a language that has no text of its own. Valid as long as the
// bytes it reads are.
class TranslatedTextView {
 public:
  TranslatedTextView() = default;
  // Bytes as TranslatedText::Packed gives them.
  static TranslatedTextView OfPacked(std::string_view packed) { return TranslatedTextView(packed); }

  // The text in `code`, else (missing or empty) the English one, else empty.
  std::string_view In(std::string_view code) const;
  // The text written for exactly `code`, if there is one.
  std::optional<std::string_view> Find(std::string_view code) const;
  bool empty() const { return packed_.empty(); }
  std::string_view Packed() const { return packed_; }

 private:
  explicit TranslatedTextView(std::string_view packed) : packed_(packed) {}
  std::string_view packed_;
};

// A catalogue text that holds its own bytes.
class TranslatedText {
 public:
  // The languages and texts a text is made from, in the order written.
  using ByCode = std::vector<std::pair<std::string, std::string>>;
  static constexpr std::string_view kFallbackCode = "en";

  TranslatedText() = default;
  // A code given twice keeps its last text. A code longer than 255 bytes is
  // no locale's and is left out.
  explicit TranslatedText(const ByCode& byCode);
  // A copy of the text a view reads.
  explicit TranslatedText(TranslatedTextView view) : packed_(view.Packed()) {}
  // Written in English only.
  static TranslatedText English(std::string_view text);

  std::string_view In(std::string_view code) const { return View().In(code); }
  std::optional<std::string_view> Find(std::string_view code) const { return View().Find(code); }
  bool empty() const { return packed_.empty(); }

  // Every language's text in one block, since a catalogue holds three texts
  // per mod in a handful of languages each: per language, the code's length
  // (one byte), the text's length (seven bits a byte, low bits first, the
  // high bit set on all but the last), the code, the text.
  std::string_view Packed() const { return packed_; }
  TranslatedTextView View() const { return TranslatedTextView::OfPacked(packed_); }
  // Wherever a view is asked for, a held text serves.
  operator TranslatedTextView() const { return View(); }

 private:
  std::string packed_;
};

// The length encoding of packed catalogue bytes: seven bits a byte, low bits
// first, the high bit set on every byte but the last.
// WriteLength writes it at `at` (LengthBytes(length) bytes, at most
// kMostLengthBytes) and gives the byte after it.
inline constexpr std::size_t kMostLengthBytes = (sizeof(std::size_t) * 8 + 6) / 7;
char* WriteLength(char* at, std::size_t length);
std::size_t LengthBytes(std::size_t length);
// Reads the length at `at` and moves `at` past it.
std::size_t ReadLength(std::string_view bytes, std::size_t& at);

}  // namespace Template_28::Core
