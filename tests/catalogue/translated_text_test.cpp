#include "catalogue/translated_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Template_28::Core::TranslatedText;
using namespace std::string_literals;

// The languages are packed into one block: every text comes back whole,
// whatever it holds and however long it is.
TEST(TranslatedText, KeepsEveryLanguagesTextWhole) {
  const std::string longText(300000, 'x');
  const std::string longCode(256, 'c');
  const TranslatedText text(TranslatedText::ByCode{{"en", "Castle"},
                                                   {"de", "Burg\0mit Null"s},
                                                   {"ru", ""},
                                                   {"es", longText},
                                                   {"de", "Burg"},
                                                   {longCode, "unreachable"},
                                                   {"pt-BR", "Castelo"}});
  const struct {
    const char* code;
    std::string found;  // "-": none written
    std::string shown;
  } cases[] = {
      {"en", "Castle", "Castle"}, {"de", "Burg", "Burg"},  // written twice: the last counts
      {"ru", "", "Castle"},                                // empty: English is shown
      {"es", longText, longText}, {"pt-BR", "Castelo", "Castelo"},
      {"pt", "-", "Castle"},      {"", "-", "Castle"},
  };
  for (const auto& c : cases) {
    const auto found = text.Find(c.code);
    if (c.found == "-") {
      EXPECT_FALSE(found) << c.code;
    } else {
      ASSERT_TRUE(found) << c.code;
      EXPECT_EQ(*found, c.found) << c.code;
    }
    EXPECT_EQ(text.In(c.code), c.shown) << c.code;
  }
  EXPECT_FALSE(text.Find(longCode)) << "no locale has such a code";

  const TranslatedText nul(TranslatedText::ByCode{{"en", "a\0b"s}});
  EXPECT_EQ(nul.In("en"), "a\0b"s);
  EXPECT_EQ(TranslatedText::English("Tower").In("de"), "Tower");
  EXPECT_TRUE(TranslatedText().empty());
  EXPECT_EQ(TranslatedText().In("en"), "");
  EXPECT_EQ(TranslatedText(TranslatedText::ByCode{{"de", "Turm"}}).In("en"), "");
}

}  // namespace
