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
