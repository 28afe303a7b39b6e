#include "backends/desktop/file_localization.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/json_error.h"
#include "engine/log.h"
#include "support/interrupt_if_blocked.h"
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
    // Listed out of alphabetical order on purpose.
    dir.Write("locales/index.json", R"({"default": "en", "locales": [
        {"code": "de", "name": "Deutsch"},
        {"code": "en", "name": "English"}]})");
    dir.Write("locales/en.json",
              R"({"title": "Add-ons", "install": "Install", "only_en": "English only"})");
    dir.Write("locales/de.json",
              R"({"title": "Erweiterungen", "install": "Installieren",
                  "twice": "erst", "twice": "dann"})");
    dir.Write("secret.json", R"({"title": "leaked"})");
  }

  // The refusal loading the folder throws, if any.
  std::optional<Platform::JsonError> Refusal() {
    try {
      FileLocalization l10n(dir.File("locales"));
    } catch (const Platform::JsonError& e) {
      return e;
    }
    return std::nullopt;
  }

  static std::vector<std::string> Codes(const FileLocalization& l10n) {
    std::vector<std::string> codes;
    for (const Locale* locale : l10n.AvailableLocales()) codes.push_back(locale->code);
    return codes;
  }

  ScratchDir dir;
};

TEST_F(FileLocalizationTest, ListsTheLocalesInIndexOrder) {
  FileLocalization l10n(dir.File("locales"));

  EXPECT_EQ(Codes(l10n), (std::vector<std::string>{"de", "en"}));
  ASSERT_NE(l10n.GetLocale("de"), nullptr);
  EXPECT_EQ(l10n.GetLocale("de")->name, "Deutsch");
  EXPECT_EQ(l10n.DefaultLocale(), l10n.GetLocale("en"));
  EXPECT_EQ(l10n.SelectedLocale(), l10n.DefaultLocale());

  dir.Write("locales/index.json", R"({"locales": [{"code": "en"}, {"code": "de"}]})");
  FileLocalization unnamed(dir.File("locales"));
  EXPECT_EQ(unnamed.DefaultLocale(), unnamed.GetLocale("en")) << "no default: the first";
  EXPECT_EQ(unnamed.GetLocale("de")->name, "de") << "no name: the code";
}

// The locale files ship with the app like the catalogue and are held to its
// rule: anything malformed stops the start naming the file, the line and the
// key, instead of a start that shows keys where the texts should be.
TEST_F(FileLocalizationTest, AMalformedIndexOrTableIsRefusedNamingFileLineAndKey) {
  const std::string longText(64 * 1024 + 1, 'x');
  struct Case {
    const char* what;
    const char* file;
    std::string text;  // the value in question on line 2
    const char* refusedFile;
    const char* keyPath;
    const char* problem;
  };
  const std::vector<Case> cases = {
      {"an index cut short", "index.json", "{\n\"locales\": [", "index.json", "locales",
       "not valid JSON"},
      {"an index that is a list", "index.json", "\n[]", "index.json", "", "a JSON object"},
      {"an index without locales", "index.json", "\n{\"default\": \"en\"}", "index.json", "",
       "no \"locales\""},
      {"no locale at all", "index.json", "{\n\"locales\": []}", "index.json", "locales",
       "at least one locale"},
      {"a code leaving the folder", "index.json", "{\"locales\": [\n{\"code\": \"../secret\"}]}",
       "index.json", "locales[0].code", "not a plain file name"},
      {"a code listed twice", "index.json",
       "{\"locales\": [{\"code\": \"en\"},\n{\"code\": \"en\"}]}", "index.json", "locales[1].code",
       "listed twice"},
      {"a locale without a code", "index.json", "{\"locales\": [\n{\"name\": \"English\"}]}",
       "index.json", "locales[0]", "no \"code\""},
      {"a name that is not a text", "index.json",
       "{\"locales\": [{\"code\": \"en\",\n\"name\": 5}]}", "index.json", "locales[0].name",
       "found a number"},
      {"a default not listed", "index.json",
       "{\"locales\": [{\"code\": \"en\"}],\n\"default\": \"fr\"}", "index.json", "default",
       "not a listed locale"},
      {"a listed locale without a table", "index.json",
       "{\"locales\": [{\"code\": \"en\"},\n{\"code\": \"es\"}]}", "es.json", "", "no such file"},
      {"a table cut short", "de.json", "{\"title\": \"Erweiterungen\",\n", "de.json", "title",
       "the text ends"},
      {"a table entry that is not a text", "de.json", "{\"title\": \"Titel\",\n\"count\": 3}",
       "de.json", "count", "expected a text"},
      {"a text past its bound", "de.json",
       "{\"title\": \"Titel\",\n\"long\": \"" + longText + "\"}", "de.json", "long",
       "more than the 65536 allowed"},
  };
  for (const auto& c : cases) {
    SetUp();
    dir.Write(std::string("locales/") + c.file, c.text);
    const auto error = Refusal();
    ASSERT_TRUE(error) << "loaded with " << c.what;
    EXPECT_EQ(error->file(), dir.File(std::string("locales/") + c.refusedFile)) << error->what();
    EXPECT_EQ(error->keyPath(), c.keyPath) << c.what << ": " << error->what();
    if (std::string(c.problem) != "no such file") {
      EXPECT_EQ(error->line(), 2) << error->what();
    }
    EXPECT_NE(error->problem().find(c.problem), std::string::npos)
        << c.what << ": " << error->what();
  }
  // A text at its bound is taken.
  SetUp();
  dir.Write("locales/de.json", "{\"long\": \"" + std::string(64 * 1024, 'x') + "\"}");
  EXPECT_FALSE(Refusal());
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
      {"de", kTable, "nowhere", "nowhere"},
      {"de", kTable, "twice", "dann"},    // a key written twice: the last counts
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
  EXPECT_TRUE(l10n.HasEntry(kTable, "only_en", en));
  EXPECT_TRUE(l10n.HasEntry(kTable, "only_en", nullptr));  // the default's table
  EXPECT_FALSE(l10n.HasEntry("Other", "title", en));
  const Locale foreign{"de", "Deutsch"};
  EXPECT_FALSE(l10n.HasEntry(kTable, "title", &foreign));
}

// A host's own texts stand in for the plain keys within each locale; the
// language comes first, so a host text missing in one language gives that
// language's plain text rather than another language's.
TEST_F(FileLocalizationTest, AHostKeySuffixPicksThatHostsTextsWithinEachLocale) {
  dir.Write("locales/en.json", R"({"help": "Tap a mod", "help_desktop": "Click a mod",
      "store": "Update from your store", "store_desktop": "Update the launcher",
      "only_en": "English only", "only_en_desktop": "English desktop only",
      "title": "Add-ons"})");
  dir.Write("locales/de.json", R"({"help": "Tippe auf ein Add-on",
      "help_desktop": "Klicke auf ein Add-on", "store": "Aktualisiere im Store",
      "title": "Erweiterungen", "title_phone": "Erweiterungen am Handy"})");
  FileLocalization l10n(dir.File("locales"));
  struct Case {
    const char* suffix;
    const char* selected;
    const char* key;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"", "de", "help", "Tippe auf ein Add-on"},
      {"", "en", "help", "Tap a mod"},
      {"", "de", "help_desktop", "Klicke auf ein Add-on"},  // still a key of its own
      {"_desktop", "de", "help", "Klicke auf ein Add-on"},
      {"_desktop", "en", "help", "Click a mod"},
      {"_desktop", nullptr, "help", "Click a mod"},
      {"_desktop", "de", "store", "Aktualisiere im Store"},   // de has no desktop text
      {"_desktop", "de", "only_en", "English desktop only"},  // de lacks the key
      {"_desktop", "de", "title", "Erweiterungen"},
      {"_desktop", "de", "nowhere", "nowhere"},
      {"_phone", "de", "title", "Erweiterungen am Handy"},
      {"_phone", "de", "help", "Tippe auf ein Add-on"},
  };
  for (const auto& c : cases) {
    l10n.SetHostKeySuffix(c.suffix);
    l10n.SetSelectedLocale(c.selected ? l10n.GetLocale(c.selected) : nullptr);
    EXPECT_EQ(l10n.GetLocalizedString(kTable, c.key), c.expected)
        << "suffix \"" << c.suffix << "\" in " << (c.selected ? c.selected : "none") << ": "
        << c.key;
  }

  // A host text alone counts as the key's entry for that host only.
  dir.Write("locales/en.json", R"({"rate_desktop": "Not on this computer"})");
  FileLocalization lone(dir.File("locales"));
  EXPECT_FALSE(lone.HasEntry(kTable, "rate", nullptr));
  EXPECT_EQ(lone.GetLocalizedString(kTable, "rate"), "rate");
  lone.SetHostKeySuffix("_desktop");
  EXPECT_TRUE(lone.HasEntry(kTable, "rate", nullptr));
  EXPECT_EQ(lone.GetLocalizedString(kTable, "rate"), "Not on this computer");
}

// Labels bound to texts read them again when the host's texts are chosen.
TEST_F(FileLocalizationTest, ChoosingTheHostsTextsRaisesTheChangeOnlyWhenTheyChange) {
  FileLocalization l10n(dir.File("locales"));
  int raised = 0;
  l10n.SelectedLocaleChanged.Add([&] { ++raised; });
  l10n.SetHostKeySuffix("");
  EXPECT_EQ(raised, 0);
  l10n.SetHostKeySuffix("_desktop");
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(l10n.HostKeySuffix(), "_desktop");
  l10n.SetHostKeySuffix("_desktop");
  EXPECT_EQ(raised, 1);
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

// The texts that grow with the catalogue live in a table of their own per
// locale, read off the start's path; a lookup sees one table per locale.
TEST_F(FileLocalizationTest, TheModsTablesAreLookedUpAfterTheTextsReadAtStart) {
  dir.Write("locales/mods/en.json",
            R"({"versions_1": "1.20+", "versions_2": "1.19+", "title": "not this one",
                "versions_2": "1.18+", "only_mods_desktop": "desktop", "only_mods": "phone"})");
  dir.Write("locales/mods/de.json", R"({"versions_1": "ab 1.20"})");
  FileLocalization l10n(dir.File("locales"));
  struct Case {
    const char* selected;
    const char* suffix;
    const char* key;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"de", "", "versions_1", "ab 1.20"},
      {"de", "", "versions_2", "1.18+"},  // from the default; written twice, the last counts
      {"en", "", "versions_1", "1.20+"},
      {nullptr, "", "versions_1", "1.20+"},
      {"de", "", "title", "Erweiterungen"},  // the table read at start comes first
      {"en", "", "title", "Add-ons"},
      {"de", "", "versions_3", "versions_3"},
      {"en", "_desktop", "only_mods", "desktop"},
      {"en", "", "only_mods", "phone"},
  };
  for (const auto& c : cases) {
    l10n.SetHostKeySuffix(c.suffix);
    l10n.SetSelectedLocale(c.selected ? l10n.GetLocale(c.selected) : nullptr);
    EXPECT_EQ(l10n.GetLocalizedString(kTable, c.key), c.expected)
        << (c.selected ? c.selected : "none") << " \"" << c.suffix << "\": " << c.key;
  }
  l10n.SetHostKeySuffix("");
  EXPECT_TRUE(l10n.HasEntry(kTable, "versions_1", l10n.GetLocale("de")));
  EXPECT_FALSE(l10n.HasEntry(kTable, "versions_2", l10n.GetLocale("de")));
  EXPECT_TRUE(l10n.HasEntry(kTable, "versions_2", nullptr));

  // A locale selected again after another one reads its table again.
  l10n.SetSelectedLocale(l10n.GetLocale("de"));
  l10n.SetSelectedLocale(l10n.GetLocale("en"));
  dir.Write("locales/mods/de.json", R"({"versions_1": "ab 1.21"})");
  l10n.SetSelectedLocale(l10n.GetLocale("de"));
  EXPECT_EQ(l10n.GetLocalizedString(kTable, "versions_1"), "ab 1.21");
}

// The app is running when a mods table turns out malformed: its texts show as
// their keys and the log says why, once (the asset check refuses it).
TEST_F(FileLocalizationTest, AMalformedModsTableIsLoggedOnceAndItsTextsShowAsKeys) {
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"cut short", "{\"versions_1\": \"1.20+\",\n"},
      {"not a text", "{\"versions_1\": \"1.20+\",\n\"versions_2\": 2}"},
      {"past the text bound",
       "{\"versions_1\": \"1.20+\",\n\"versions_2\": \"" + std::string(64 * 1024 + 1, 'x') + "\"}"},
  };
  for (const auto& [what, text] : cases) {
    dir.Write("locales/mods/en.json", text);
    LogCapture capture;
    {
      FileLocalization l10n(dir.File("locales"));
      EXPECT_EQ(l10n.GetLocalizedString(kTable, "title"), "Add-ons") << what;
      EXPECT_EQ(l10n.GetLocalizedString(kTable, "versions_1"), "versions_1") << what;
      EXPECT_EQ(l10n.GetLocalizedString(kTable, "versions_2"), "versions_2") << what;
      EXPECT_EQ(capture.Count("mods' texts of en"), 1) << what;
      EXPECT_TRUE(capture.Contains("line 2")) << what;
    }
  }
}

TEST(PackedTextsTest, FindsEachKeyItWasGivenTheLastTextCounting) {
  Platform::Desktop::PackedTexts texts;
  const std::vector<std::pair<std::string, std::string>> given = {
      {"versions_10", "ten"},      {"versions_2", "two"}, {"", "empty key"}, {"empty", ""},
      {"versions_2", "two again"}, {"versions_1", "one"}, {"ß", "eszett"}};
  for (const auto& [key, text] : given) texts.Add(key, text);
  texts.Seal();
  EXPECT_EQ(texts.size(), 6u);
  const std::vector<std::pair<std::string, std::optional<std::string>>> expected = {
      {"versions_1", "one"},
      {"versions_2", "two again"},
      {"versions_10", "ten"},
      {"", "empty key"},
      {"empty", ""},
      {"ß", "eszett"},
      {"versions_3", std::nullopt},
      {"versions_", std::nullopt},
      {"versions_100", std::nullopt}};
  for (const auto& [key, text] : expected) {
    const auto found = texts.Find(key);
    EXPECT_EQ(found.has_value(), text.has_value()) << key;
    if (found && text) {
      EXPECT_EQ(*found, *text) << key;
    }
  }
}

TEST_F(FileLocalizationTest, ANonRegularLocaleFileIsRefusedWithoutBlocking) {
  std::filesystem::remove(dir.File("locales/de.json"));
  ASSERT_EQ(::mkfifo(dir.File("locales/de.json").c_str(), 0600), 0);
  const TestSupport::InterruptIfBlocked guard;
  const auto error = Refusal();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->file(), dir.File("locales/de.json"));
  EXPECT_NE(error->problem().find("not a regular file (a FIFO)"), std::string::npos)
      << error->what();
}

}  // namespace
