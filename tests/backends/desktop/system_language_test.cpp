#include "backends/desktop/system_language.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "backends/desktop/file_localization.h"

namespace {

using Platform::Desktop::MatchShippedLanguage;
using Platform::Desktop::SystemLanguages;

const std::vector<std::string> kShipped = {"en", "ru", "es", "pt-BR", "de"};

// The first start's language from the session's variables, as gettext reads
// them, matched against what we ship; "" is the default.
TEST(SystemLanguage, TheSessionsLanguageIsTheFirstShippedOneItAsksFor) {
  struct Case {
    std::map<std::string, std::string> env;
    const char* expected;
  };
  const Case cases[] = {
      {{{"LANG", "de_DE.UTF-8"}}, "de"},
      {{{"LANG", "ru_RU.UTF-8"}}, "ru"},
      {{{"LANG", "es_MX.UTF-8"}}, "es"},
      {{{"LANG", "pt_BR.UTF-8"}}, "pt-BR"},
      {{{"LANG", "pt_PT.UTF-8"}}, "pt-BR"},  // the closest shipped
      {{{"LANG", "de_AT.ISO-8859-1@euro"}}, "de"},
      {{{"LANG", "fr_FR.UTF-8"}}, ""},
      {{{"LANG", "C.UTF-8"}}, ""},
      {{{"LANG", "POSIX"}}, ""},
      {{{"LANG", "C"}, {"LANGUAGE", "de"}}, ""},  // gettext ignores LANGUAGE under C
      {{}, ""},
      {{{"LANG", "../../etc"}}, ""},
      {{{"LANG", "x"}}, ""},
      {{{"LANG", "de_DE_DE.UTF-8"}}, ""},
      {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ru_RU.UTF-8"}}, "ru"},
      {{{"LANG", "en_US.UTF-8"}, {"LC_MESSAGES", "ru_RU.UTF-8"}, {"LC_ALL", "es_ES.UTF-8"}}, "es"},
      {{{"LANG", "en_US.UTF-8"}, {"LC_ALL", ""}}, "en"},  // an empty variable counts as unset
      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr:pt_BR:de"}}, "pt-BR"},
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "fr:it"}}, "de"},  // then the locale itself
      {{{"LANG", "de_DE.UTF-8"}, {"LANGUAGE", "::es_AR:"}}, "es"},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const auto& [k, v] : c.env) what += k + "=" + v + " ";
    const auto wanted = SystemLanguages([&](const char* name) -> const char* {
      const auto it = c.env.find(name);
      return it == c.env.end() ? nullptr : it->second.c_str();
    });
    EXPECT_EQ(MatchShippedLanguage(wanted, kShipped), c.expected) << what;
  }
}

TEST(SystemLanguage, TheLocalizationStartsInTheMatchedLanguageElseTheDefault) {
  const std::string dir = std::string(ADDONSHELF_SOURCE_DIR) + "/assets/locales";
  struct Case {
    std::vector<std::string> wanted;
    const char* selected;
  };
  const Case cases[] = {{{"de_DE"}, "de"},
                        {{"pt_BR"}, "pt-BR"},
                        {{"fr_FR", "ru"}, "ru"},
                        {{"fr_FR"}, "en"},
                        {{}, "en"}};
  for (const Case& c : cases) {
    const Platform::Desktop::FileLocalization localization(dir, c.wanted);
    ASSERT_NE(localization.SelectedLocale(), nullptr);
    EXPECT_EQ(localization.SelectedLocale()->code, c.selected);
    EXPECT_EQ(localization.DefaultLocale()->code, "en");
  }
}

}  // namespace
