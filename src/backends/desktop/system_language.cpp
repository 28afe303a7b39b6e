#include "backends/desktop/system_language.h"

#include <algorithm>
#include <cctype>

namespace Platform::Desktop {
namespace {

// "pt_BR.UTF-8@euro" -> "pt_BR"; what is not letters and one separator
// (a path, a stray word) gives nothing.
std::string LanguageOf(std::string_view entry) {
  entry = entry.substr(0, entry.find_first_of(".@"));
  const std::size_t separator = entry.find_first_of("_-");
  const std::string_view language = entry.substr(0, separator);
  const std::string_view region =
      separator == std::string_view::npos ? std::string_view{} : entry.substr(separator + 1);
  const auto letters = [](std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isalpha(c); });
  };
  if (language.size() < 2 || language.size() > 3 || !letters(language)) return {};
  if (separator != std::string_view::npos &&
      (region.empty() || region.size() > 3 || !letters(region)))
    return {};
  std::string out(language);
  if (!region.empty()) out += "_" + std::string(region);
  return out;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// "pt-BR" and "pt_br" alike -> {"pt", "br"}.
std::pair<std::string, std::string> Split(std::string_view code) {
  const std::size_t separator = code.find_first_of("_-");
  if (separator == std::string_view::npos) return {Lower(code), {}};
  return {Lower(code.substr(0, separator)), Lower(code.substr(separator + 1))};
}

}  // namespace

std::vector<std::string> SystemLanguages(const std::function<const char*(const char*)>& getenv) {
  const auto value = [&](const char* name) -> std::string {
    const char* v = getenv(name);
    return v ? std::string(v) : std::string();
  };
  std::string locale;
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    locale = value(name);
    if (!locale.empty()) break;
  }
  const std::string base = locale.substr(0, locale.find_first_of(".@"));
  if (locale.empty() || base == "C" || base == "POSIX") return {};
  std::vector<std::string> wanted;
  const std::string list = value("LANGUAGE");
  for (std::size_t from = 0; from <= list.size();) {
    const std::size_t colon = std::min(list.find(':', from), list.size());
    if (std::string language = LanguageOf(std::string_view(list).substr(from, colon - from));
        !language.empty()) {
      wanted.push_back(std::move(language));
    }
    from = colon + 1;
  }
  if (std::string language = LanguageOf(locale); !language.empty()) wanted.push_back(language);
  return wanted;
}

std::string MatchShippedLanguage(const std::vector<std::string>& wanted,
                                 const std::vector<std::string>& shipped) {
  for (const std::string& entry : wanted) {
    // Named, not bound: lambdas cannot capture structured bindings in every
    // compiler we build with.
    const auto parts = Split(entry);
    const std::string& language = parts.first;
    const std::string& region = parts.second;
    const auto find = [&](auto&& test) -> std::string {
      for (const std::string& code : shipped) {
        if (test(Split(code))) return code;
      }
      return {};
    };
    if (!region.empty()) {
      if (auto code =
              find([&](const auto& c) { return c.first == language && c.second == region; });
          !code.empty()) {
        return code;
      }
    }
    if (auto code = find([&](const auto& c) { return c.first == language && c.second.empty(); });
        !code.empty()) {
      return code;
    }
    if (auto code = find([&](const auto& c) { return c.first == language; }); !code.empty()) {
      return code;
    }
  }
  return {};
}

}  // namespace Platform::Desktop
