// The locale files: an index, two string tables and English's mods table
// (the input's parts, cut at NUL bytes; an empty fourth part writes none),
// loaded and looked up as the app does.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "backends/desktop/file_localization.h"
#include "engine/json_error.h"
#include "fuzz_support.h"
#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto parts = FuzzSupport::SplitAtNul(data, size, 4);
  const std::string dir = FuzzSupport::ScratchDir() + "/locales";
  std::filesystem::remove_all(dir);
  FuzzSupport::WriteFile(dir + "/index.json", parts[0]);
  FuzzSupport::WriteFile(dir + "/en.json", parts[1]);
  FuzzSupport::WriteFile(dir + "/de.json", parts[2]);
  if (!parts[3].empty()) FuzzSupport::WriteFile(dir + "/mods/en.json", parts[3]);

  std::optional<Platform::Desktop::FileLocalization> loaded;
  try {
    loaded.emplace(dir);
  } catch (const Platform::JsonError& e) {
    FuzzSupport::Require(std::string(e.what()).find('\n') == std::string::npos,
                         "a refusal is one line");
    return 0;
  }
  Platform::Desktop::FileLocalization& l10n = *loaded;
  FuzzSupport::Require(!l10n.AvailableLocales().empty(), "a loaded index has a locale");
  const auto& table = Platform::Desktop::FileLocalization::kTable;
  for (const Platform::Locale* locale : l10n.AvailableLocales()) {
    FuzzSupport::Require(Platform::IsPlainFileName(locale->code), "codes are plain file names");
    FuzzSupport::Require(l10n.GetLocale(locale->code) == locale, "codes are unique");
    l10n.SetSelectedLocale(locale);
    for (const char* key : {"file_saved", "msg_not_installed", "versions_1", "title"}) {
      const std::string text = l10n.GetLocalizedString(table, key);
      // An empty text is one the selected or the default locale holds.
      FuzzSupport::Require(
          !text.empty() || l10n.HasEntry(table, key, locale) || l10n.HasEntry(table, key, nullptr),
          "a text or the key");
    }
  }
  FuzzSupport::Require(!l10n.DefaultLocale() || l10n.GetLocale(l10n.DefaultLocale()->code),
                       "the default is an available locale");
  l10n.SetSelectedLocale(nullptr);
  (void)l10n.GetLocalizedString(table, "file_saved");
  return 0;
}
