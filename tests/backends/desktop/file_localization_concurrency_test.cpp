// The mods' tables are read on threads of their own while the main thread
// looks texts up, switches languages and ends the service.
#include <gtest/gtest.h>

#include <string>

#include "backends/desktop/file_localization.h"
#include "engine/log.h"
#include "support/scratch_dir.h"

namespace {

using Platform::Desktop::FileLocalization;

constexpr const char* kTable = "Translations";

TEST(FileLocalizationConcurrency, LookupsAndLanguageChangesRaceTheTablesBeingRead) {
  Platform::Log::SetStderrEnabled(false);
  DesktopTest::ScratchDir dir;
  dir.Write("locales/index.json", R"({"default": "en", "locales": [
      {"code": "en"}, {"code": "de"}, {"code": "ru"}]})");
  for (const char* code : {"en", "de", "ru"}) {
    const std::string c(code);
    dir.Write("locales/" + c + ".json", "{\"title\": \"" + c + "\"}");
    std::string mods = "{";
    for (int i = 1; i <= 5000; ++i) {
      mods += (i > 1 ? ",\"versions_" : "\"versions_") + std::to_string(i) + "\": \"" + c + " " +
              std::to_string(i) + "\"";
    }
    dir.Write("locales/mods/" + c + ".json", mods + "}");
  }
  for (int round = 0; round < 20; ++round) {
    FileLocalization l10n(dir.File("locales"), {"de"});
    // Texts read at start never wait; a language change starts a read while
    // another may still run; some services end with reads still running.
    EXPECT_EQ(l10n.GetLocalizedString(kTable, "title"), "de");
    l10n.SetSelectedLocale(l10n.GetLocale("ru"));
    if (round % 2 == 0) continue;
    EXPECT_EQ(l10n.GetLocalizedString(kTable, "versions_4321"), "ru 4321");
    l10n.SetSelectedLocale(l10n.GetLocale("de"));
    EXPECT_EQ(l10n.GetLocalizedString(kTable, "versions_7"), "de 7");
    l10n.SetSelectedLocale(nullptr);
    EXPECT_EQ(l10n.GetLocalizedString(kTable, "versions_5000"), "en 5000");
  }
}

}  // namespace
