#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Desktop {

// The languages the user's session asks for, in order, as gettext reads
// them: the locale is the first of LC_ALL, LC_MESSAGES and LANG that is set;
// unless it is C or POSIX (or none is set), LANGUAGE's colon-separated list
// comes first, then the locale itself. Entries keep their language and
// region ("pt_BR.UTF-8@euro" gives "pt_BR"); getenv returns null for unset.
std::vector<std::string> SystemLanguages(const std::function<const char*(const char*)>& getenv);

// The first of the wanted languages that one of the shipped codes serves:
// the same language and region ("pt_BR" -> "pt-BR"), else the language alone
// ("es_MX" -> "es"), else the language in another region ("pt_PT" ->
// "pt-BR"). Empty when none is shipped.
std::string MatchShippedLanguage(const std::vector<std::string>& wanted,
                                 const std::vector<std::string>& shipped);

}  // namespace Platform::Desktop
