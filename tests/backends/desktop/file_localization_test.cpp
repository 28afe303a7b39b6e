#include "backends/desktop/file_localization.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/log.h"
#include "support/scratch_dir.h"

namespace {

using DesktopTest::ScratchDir;
using Platform::Locale;
using Platform::LogCapture;
using Platform::Desktop::FileLocalization;

constexpr const char* kTable = "Translations";

class FileLocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::Log::SetStderrEnabled(false);
    // Listed out of alphabetical order on purpose; fr is malformed, es has
    // no file and the last code tries to leave the folder.
    dir.Write("locales/index.json", R"({"default": "en", "locales": [
        {"code": "de", "name": "Deutsch"},
        {"code": "en", "name": "English"},
        {"code": "fr", "name": "Français"},
        {"code": "es", "name": "Español"},
        {"code": "../secret", "name": "Secret"}]})");
    dir.Write("locales/en.json",
              R"({"title": "Add-ons", "install": "Install", "only_en": "English only"})");
    dir.Write("locales/de.json",
              R"({"title": "Erweiterungen", "install": "Installieren", "count": 3,
                  "twice": "erst", "twice": "dann", "gone": "Text", "gone": 5})");
    dir.Write("locales/fr.json", R"({"title": "Extensions",)");
    dir.Write("secret.json", R"({"title": "leaked"})");
  }

  static std::vector<std::string> Codes(const FileLocalization& l10n) {
    std::vector<std::string> codes;
    for (const Locale* locale : l10n.AvailableLocales()) codes.push_back(locale->code);
    return codes;
  }

  ScratchDir dir;
};

TEST_F(FileLocalizationTest, ListsGoodLocalesInIndexOrderAndReportsEachBadOne) {
  LogCapture capture;
  FileLocalization l10n(dir.File("locales"));

  EXPECT_EQ(Codes(l10n), (std::vector<std::string>{"de", "en"}));
  EXPECT_TRUE(capture.Contains(dir.File("locales/fr.json")));
  EXPECT_TRUE(capture.Contains(dir.File("locales/es.json")));
  EXPECT_TRUE(capture.Contains("../secret"));
  EXPECT_EQ(l10n.GetLocale("fr"), nullptr);
  EXPECT_EQ(l10n.GetLocale("../secret"), nullptr);
  ASSERT_NE(l10n.GetLocale("de"), nullptr);
  EXPECT_EQ(l10n.GetLocale("de")->name, "Deutsch");
  EXPECT_EQ(l10n.DefaultLocale(), l10n.GetLocale("en"));
  EXPECT_EQ(l10n.SelectedLocale(), l10n.DefaultLocale());
}

TEST_F(FileLocalizationTest, LookupFallsBackFromSelectedToDefaultToKey) {
  FileLocalization l10n(dir.File("locales"));
  struct Case {
    const char* selected;  // nullptr: none selected
    const char* table;
    const char* key;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"de", kTable, "title", "Erweiterungen"},
      {"de", kTable, "only_en", "English only"},  // missing in de
      {"de", kTable, "count", "count"},           // not a text in de, none in en
      {"de", kTable, "nowhere", "nowhere"},
      {"de", kTable, "twice", "dann"},    // a key written twice: the last counts
      {"de", kTable, "gone", "gone"},     // ... also when it is not a text
      {"de", "Other", "title", "title"},  // unknown table
      {"en", kTable, "title", "Add-ons"},
      {nullptr, kTable, "title", "Add-ons"},
      {nullptr, kTable, "nowhere", "nowhere"},
  };
  for (const auto& c : cases) {
    l10n.SetSelectedLocale(c.selected ? l10n.GetLocale(c.selected) : nullptr);
    EXPECT_EQ(l10n.GetLocalizedString(c.table, c.key), c.expected)
        << (c.selected ? c.selected : "none") << " " << c.table << "/" << c.key;
  }
}

TEST_F(FileLocalizationTest, HasEntryAnswersForTheGivenLocaleOnly) {
  FileLocalization l10n(dir.File("locales"));
  const Locale* de = l10n.GetLocale("de");
  const Locale* en = l10n.GetLocale("en");
  EXPECT_TRUE(l10n.HasEntry(kTable, "title", de));
  EXPECT_FALSE(l10n.HasEntry(kTable, "only_en", de));
  EXPECT_FALSE(l10n.HasEntry(kTable, "count", de));
  EXPECT_TRUE(l10n.HasEntry(kTable, "only_en", en));
  EXPECT_TRUE(l10n.HasEntry(kTable, "only_en", nullptr));  // the default's table
  EXPECT_FALSE(l10n.HasEntry("Other", "title", en));
  const Locale foreign{"de", "Deutsch"};
  EXPECT_FALSE(l10n.HasEntry(kTable, "title", &foreign));
}

TEST_F(FileLocalizationTest, SelectionChangeRaisesTheEventOnlyWhenItChanges) {
  FileLocalization l10n(dir.File("locales"));
  int raised = 0;
  l10n.SelectedLocaleChanged.Add([&] { ++raised; });
  const Locale* de = l10n.GetLocale("de");

  l10n.SetSelectedLocale(de);
  EXPECT_EQ(raised, 1);
  l10n.SetSelectedLocale(de);
  EXPECT_EQ(raised, 1);
  l10n.SetSelectedLocale(nullptr);
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(l10n.SelectedLocale(), nullptr);

  // A locale the service does not own is not selectable, even with a known code.
  LogCapture capture;
  const Locale foreign{"de", "Deutsch"};
  l10n.SetSelectedLocale(&foreign);
  EXPECT_EQ(raised, 2);
  EXPECT_EQ(l10n.SelectedLocale(), nullptr);
  EXPECT_TRUE(capture.Contains("de"));
}

TEST_F(FileLocalizationTest, BadIndexLeavesNoLocalesAndLookupsGiveTheKey) {
  for (const char* index : {"{\"default\": \"en\", ", "[]", "{\"default\": \"en\"}"}) {
    dir.Write("locales/index.json", index);
    LogCapture capture;
    FileLocalization l10n(dir.File("locales"));
    EXPECT_TRUE(capture.Contains(dir.File("locales/index.json"))) << index;
    EXPECT_TRUE(l10n.AvailableLocales().empty()) << index;
    EXPECT_EQ(l10n.DefaultLocale(), nullptr);
    EXPECT_EQ(l10n.SelectedLocale(), nullptr);
    EXPECT_EQ(l10n.GetLocalizedString(kTable, "title"), "title");
    EXPECT_FALSE(l10n.HasEntry(kTable, "title", nullptr));
  }
}

TEST_F(FileLocalizationTest, ANonRegularLocaleFileIsLeftOutWithoutBlocking) {
  std::filesystem::remove(dir.File("locales/fr.json"));
  ASSERT_EQ(::mkfifo(dir.File("locales/fr.json").c_str(), 0600), 0);
  LogCapture capture;
  FileLocalization l10n(dir.File("locales"));
  EXPECT_TRUE(capture.Contains(dir.File("locales/fr.json") + ": not a regular file (a FIFO)"));
  EXPECT_EQ(l10n.GetLocale("fr"), nullptr);
  EXPECT_EQ(Codes(l10n), (std::vector<std::string>{"de", "en"}));
}

TEST_F(FileLocalizationTest, UnavailableDefaultFallsBackToTheFirstLocale) {
  dir.Write("locales/index.json",
            R"({"default": "fr", "locales": [{"code": "fr"}, {"code": "de"}]})");
  LogCapture capture;
  FileLocalization l10n(dir.File("locales"));
  EXPECT_EQ(l10n.DefaultLocale(), l10n.GetLocale("de"));
  EXPECT_EQ(l10n.GetLocale("de")->name, "de");  // no name given: the code
  EXPECT_TRUE(capture.Contains(dir.File("locales/index.json")));
}

}  // namespace
