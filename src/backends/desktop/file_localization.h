#pragma once

#include <cstddef>
#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <optional>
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
  // The mods' texts grow with the catalogue and are bounded like it: a
  // policy, not a memory limit, since they are streamed and held packed.
  static constexpr std::size_t kModTextsFileBytes = std::size_t{1} << 30;
};

// A table's texts held packed: every key and text in one block and a sorted
// index of where each lies, a few bytes a text beyond the text itself (a
// map node and two strings a text cost ten times that at a hundred thousand
// mods).
class PackedTexts {
 public:
  // A key added twice keeps the last text. Call Seal() before Find.
  void Add(std::string_view key, std::string_view text);
  void Seal();
  std::optional<std::string_view> Find(std::string_view key) const;
  std::size_t size() const { return index_.size(); }

 private:
  struct Place {
    std::uint32_t keyAt;
    std::uint32_t keyBytes;
    std::uint32_t textAt;
    std::uint32_t textBytes;
  };
  std::string_view KeyOf(const Place& place) const {
    return {block_.data() + place.keyAt, place.keyBytes};
  }

  std::string block_;
  std::vector<Place> index_;
};

// Localization read from a folder: index.json lists the locales ("locales":
// a list of {"code", "name"}, at least one) and may name the default one
// ("default", else the first); <code>.json holds each locale's
// "Translations" table as a flat object of key -> text. The files ship with
// the app and are held to one rule: a missing or malformed index or table, a
// value that is not a text, or a text past LocaleBounds::kTextBytes throws
// Platform::JsonError naming the file, the line and the key, as a malformed
// catalogue does, rather than showing keys in place of texts.
//
// The texts that grow with the catalogue (a versions text per mod) lie in a
// second table per locale, mods/<code>.json beside the others, in the same
// form; it may be missing. Reading those for a large catalogue would hold
// back the first frame and keep every language's in memory, so a locale's
// mods table is read on a thread of its own when the locale becomes the
// selected or the default one (or is first asked about), held packed, and
// let go when another locale is selected. A lookup that needs it before it is
// read waits for it. A malformed mods table is logged once as it is read and
// its texts are missing (the asset check refuses it, as the constructor
// refuses the others).
class FileLocalization final : public Localization {
 public:
  static constexpr std::string_view kTable = "Translations";

  // The selection starts at the first of the wanted languages (the
  // session's, see system_language.h) that is shipped, else the default.
  explicit FileLocalization(std::string localesDir, const std::vector<std::string>& wanted = {});
  ~FileLocalization() override;

  const std::vector<const Locale*>& AvailableLocales() const override { return available_; }
  const Locale* GetLocale(std::string_view code) const override;
  const Locale* SelectedLocale() const override { return selected_; }
  // Accepts nullptr or one of this service's locales; raises
  // SelectedLocaleChanged only when the selection actually changes.
  void SetSelectedLocale(const Locale* locale) override;
  const Locale* DefaultLocale() const override { return default_; }

  // The texts of one host: a key with this host's suffix ("help_text" +
  // "_desktop") stands in for the plain key wherever a table has both, so a
  // host whose facts differ (a pointer instead of a touch screen, a package
  // instead of a store) says its own while the plain keys keep the phone's.
  // Set once by the host at start; empty (the default) is the plain keys.
  void SetHostKeySuffix(std::string suffix);
  const std::string& HostKeySuffix() const { return hostSuffix_; }

  std::string GetLocalizedString(std::string_view table, std::string_view key) const override;
  // A null locale asks about the default locale, the one texts come from
  // while none is selected.
  bool HasEntry(std::string_view table, std::string_view key, const Locale* locale) const override;

 private:
  using Entries = std::map<std::string, std::string, std::less<>>;
  struct LoadedLocale {
    Locale locale;
    Entries entries;
    // The mods table: being read, read, or (invalid) not asked for.
    mutable std::shared_future<std::shared_ptr<const PackedTexts>> modTexts;
  };

  void LoadIndex();
  Entries LoadEntries(const std::string& code) const;
  LoadedLocale* LoadedOf(const Locale* locale) const;
  // Starts reading the locale's mods table unless it is read or being read;
  // the read never throws.
  void StartModTexts(const LoadedLocale& loaded) const;
  const PackedTexts& ModTextsOf(const LoadedLocale& loaded) const;
  // Lets go of the mods tables of locales neither selected nor the default.
  void ReleaseUnusedModTexts();
  std::optional<std::string_view> Find(const Locale* locale, std::string_view key) const;

  std::string dir_;
  std::vector<std::unique_ptr<LoadedLocale>> locales_;
  std::vector<const Locale*> available_;
  const Locale* default_ = nullptr;
  const Locale* selected_ = nullptr;
  std::string hostSuffix_;
};

}  // namespace Platform::Desktop
