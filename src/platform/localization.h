#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/action.h"

namespace Platform {

// The pattern with "{0}", "{1}", ... replaced by the arguments of those
// positions, in one pass (an argument's own braces stay as they are); a
// placeholder without its argument is left in place.
std::string FormatText(std::string_view pattern, const std::vector<std::string>& args);

// A language the app can be shown in. Locales are owned by the service and
// compared by identity.
struct Locale {
  std::string code;  // identifier code, e.g. "en", "pt-BR"
  std::string name;  // the language's own name, e.g. "Deutsch"
};

class Localization {
 public:
  virtual ~Localization() = default;

  // In the order the data lists them. The list is the service's own and stays
  // valid for the service's lifetime.
  virtual const std::vector<const Locale*>& AvailableLocales() const = 0;
  // The available locale with that code, or nullptr.
  virtual const Locale* GetLocale(std::string_view code) const = 0;
  // May be nullptr ("none selected"): texts then come from the default locale.
  virtual const Locale* SelectedLocale() const = 0;
  virtual void SetSelectedLocale(const Locale* locale) = 0;
  virtual const Locale* DefaultLocale() const = 0;

  // The entry of a string table for the selected locale; a missing entry falls
  // back to the default locale's, then to the key itself.
  virtual std::string GetLocalizedString(std::string_view table, std::string_view key) const = 0;
  virtual bool HasEntry(std::string_view table, std::string_view key,
                        const Locale* locale) const = 0;

  // Raised after the selected locale changed, so bound labels can refresh.
  Event<> SelectedLocaleChanged;
};

}  // namespace Platform
