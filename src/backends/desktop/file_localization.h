#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/localization.h"

namespace Platform::Desktop {

// The bounds of the locale files, stated once: each file, its nesting, and
// each text, whose layout costs memory and time in proportion to its length.
struct LocaleBounds {
  static constexpr std::size_t kFileBytes = 16u << 20;
  static constexpr int kDepth = 64;
  static constexpr std::size_t kTextBytes = 64 * 1024;
};

// Localization read from a folder: index.json lists the locales ("locales":
// a list of {"code", "name"}, at least one) and may name the default one
// ("default", else the first); <code>.json holds each locale's
// "Translations" table as a flat object of key -> text. The files ship with
// the app and are held to one rule: a missing or malformed index or table, a
// value that is not a text, or a text past LocaleBounds::kTextBytes throws
// Platform::JsonError naming the file, the line and the key, as a malformed
// catalogue does, rather than showing keys in place of texts.
class FileLocalization final : public Localization {
 public:
  static constexpr std::string_view kTable = "Translations";

  // The selection starts at the first of the wanted languages (the
  // session's, see system_language.h) that is shipped, else the default.
  explicit FileLocalization(std::string localesDir, const std::vector<std::string>& wanted = {});

  const std::vector<const Locale*>& AvailableLocales() const override { return available_; }
  const Locale* GetLocale(std::string_view code) const override;
  const Locale* SelectedLocale() const override { return selected_; }
  // Accepts nullptr or one of this service's locales; raises
  // SelectedLocaleChanged only when the selection actually changes.
  void SetSelectedLocale(const Locale* locale) override;
  const Locale* DefaultLocale() const override { return default_; }

  std::string GetLocalizedString(std::string_view table, std::string_view key) const override;
  // A null locale asks about the default locale, the one texts come from
  // while none is selected.
  bool HasEntry(std::string_view table, std::string_view key, const Locale* locale) const override;

 private:
  using Entries = std::map<std::string, std::string, std::less<>>;
  struct LoadedLocale {
    Locale locale;
    Entries entries;
  };

  void LoadIndex();
  Entries LoadEntries(const std::string& code) const;
  const Entries* EntriesOf(const Locale* locale) const;
  const std::string* Find(const Locale* locale, std::string_view key) const;

  std::string dir_;
  std::vector<std::unique_ptr<LoadedLocale>> locales_;
  std::vector<const Locale*> available_;
  const Locale* default_ = nullptr;
  const Locale* selected_ = nullptr;
};

}  // namespace Platform::Desktop
