// The language popup: the panel that comes to rest in the centre selects and
// stores its language; opening the popup lines the view up with the selected
// language or resets an unknown one.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/log.h"
#include "navigation/base_screen_controller.h"
#include "navigation/base_screen_view.h"
#include "platform/localization.h"
#include "platform/settings_store.h"
#include "screens/settings_page_controller.h"
#include "screens/settings_page_view.h"
#include "support/nav_fixture.h"

namespace Template_28::UI::Settings {
namespace {

using Testing::NavFixture;
using Testing::Screen;

// A localization whose selection the test may set to a locale outside the
// available list, as a restored code of an older install could leave it.
class ListLocalization final : public Platform::Localization {
 public:
  explicit ListLocalization(const std::vector<std::string>& codes) {
    for (const auto& code : codes)
      owned_.push_back(std::make_unique<Platform::Locale>(Platform::Locale{code, code}));
    for (const auto& locale : owned_) available_.push_back(locale.get());
  }
  const std::vector<const Platform::Locale*>& AvailableLocales() const override {
    return available_;
  }
  const Platform::Locale* GetLocale(std::string_view code) const override {
    for (const auto* l : available_) {
      if (l->code == code) return l;
    }
    return nullptr;
  }
  const Platform::Locale* SelectedLocale() const override { return selected; }
  void SetSelectedLocale(const Platform::Locale* locale) override {
    selected = locale;
    SelectedLocaleChanged.Invoke();
  }
  const Platform::Locale* DefaultLocale() const override {
    return available_.empty() ? nullptr : available_.front();
  }
  std::string GetLocalizedString(std::string_view, std::string_view key) const override {
    return std::string(key);
  }
  bool HasEntry(std::string_view, std::string_view, const Platform::Locale*) const override {
    return false;
  }

  const Platform::Locale* selected = nullptr;
  Platform::Locale outsider{"xx", "Outside"};

 private:
  std::vector<std::unique_ptr<Platform::Locale>> owned_;
  std::vector<const Platform::Locale*> available_;
};

// Notes what was stored at each flush.
class RecordingSettings final : public Platform::SettingsStore {
 public:
  bool HasKey(const std::string& key) const override { return strings.count(key) != 0; }
  float GetFloat(const std::string&, float defaultValue) const override { return defaultValue; }
  std::string GetString(const std::string& key, const std::string& defaultValue) const override {
    auto it = strings.find(key);
    return it == strings.end() ? defaultValue : it->second;
  }
  void SetFloat(const std::string&, float) override {}
  void SetString(const std::string& key, const std::string& value) override {
    strings[key] = value;
  }
  void Flush() override { flushedLocales.push_back(GetString("locale", "<none>")); }

  std::map<std::string, std::string> strings;
  std::vector<std::string> flushedLocales;
};

struct LanguageScene {
  ListLocalization locales;
  RecordingSettings settings;
  NavFixture app;
  Screen<Core::BaseScreenController, Core::BaseScreenView> menu;
  Screen<SettingsPageController, SettingsPageView> popup;
  Platform::ScrollSnap* snap = nullptr;

  explicit LanguageScene(std::vector<std::string> codes = {"en", "de", "fr"}, int panels = -1)
      : locales(codes) {
    app.engine.mutableServices().localization = &locales;
    app.engine.mutableServices().settings = &settings;
    menu = app.AddScreen<Core::BaseScreenController, Core::BaseScreenView>(
        "MainMenu", {.deactivateIsStart = false});
    // The popup's page is active at load and hides itself, so its start hook
    // has run before the first opening.
    popup = app.AddScreen<SettingsPageController, SettingsPageView>("LanguagePopup");
    popup.view->closeButton = &app.AddButton(*popup.object, "closeButton");

    auto& snapObject = popup.object->CreateChild("scrollSnap");
    snapObject.AddComponent<Platform::RectTransform>().sizeDelta = {600, 300};
    snap = &snapObject.AddComponent<Platform::ScrollSnap>();
    auto& content = snapObject.CreateChild("content");
    auto& contentRect = content.AddComponent<Platform::RectTransform>();
    contentRect.Stretch();
    snap->content = &contentRect;
    const int panelCount = panels < 0 ? static_cast<int>(codes.size()) : panels;
    for (int i = 0; i < panelCount; ++i) {
      content.CreateChild("panel_" + std::to_string(i)).AddComponent<Platform::RectTransform>();
    }
    popup.view->scrollSnap = snap;
    app.windowsView.languagePopupController = popup.controller;
  }

  void Load() {
    app.Load();
    app.Frames(2);
  }
  // Long enough for any move of the view to come to rest.
  void Settle() { app.Frames(180); }
  void Open() {
    app.windows.ShowSettingsPopup();
    Settle();
  }
  void Close() {
    popup.controller->GoBack();
    app.Frames(1);
  }
  std::string Selected() const { return locales.selected ? locales.selected->code : "<none>"; }
};

struct CountCase {
  const char* name;
  int panels;
  int locales;
  const char* expectedEntry;  // empty: none
};

void PrintTo(const CountCase& c, std::ostream* os) {
  *os << c.name;
}

class LanguagePopupStart : public ::testing::TestWithParam<CountCase> {};

TEST_P(LanguagePopupStart, LogsAnExceptionEntryWhenPanelsAndLocalesDiffer) {
  const CountCase& c = GetParam();
  std::vector<std::string> codes;
  for (int i = 0; i < c.locales; ++i) codes.push_back(std::string(1, static_cast<char>('a' + i)));
  LanguageScene scene(codes, c.panels);
  // Wherever the view was left, the start hook sends it to the first panel.
  scene.snap->GoToPanel(c.panels - 1);
  ASSERT_EQ(scene.snap->TargetPanel(), c.panels - 1);
  Platform::LogCapture log;
  scene.Load();

  const std::string prefix = "Language scroll snap child count not equals lang codes count -> ";
  std::vector<Platform::LogLine> entries;
  for (const auto& line : log.Lines()) {
    if (line.text.rfind(prefix, 0) == 0) entries.push_back(line);
  }
  if (std::string(c.expectedEntry).empty()) {
    EXPECT_TRUE(entries.empty());
  } else {
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, Platform::LogLevel::Exception);
    EXPECT_EQ(entries[0].text, prefix + c.expectedEntry);
  }
  EXPECT_EQ(scene.snap->TargetPanel(), 0) << "sent to the first panel at start";
}

INSTANTIATE_TEST_SUITE_P(Counts, LanguagePopupStart,
                         ::testing::Values(CountCase{"Equal", 3, 3, ""},
                                           CountCase{"FewerPanels", 2, 3, "2 3"},
                                           CountCase{"MorePanels", 4, 3, "4 3"}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(LanguagePopup, PickingTheSecondLanguageSelectsStoresAndFlushesIt) {
  LanguageScene scene;
  scene.locales.selected = scene.locales.GetLocale("en");
  scene.Load();
  scene.Open();
  const int clicks = scene.app.Clicks();
  ASSERT_TRUE(scene.settings.flushedLocales.empty())
      << "opening on the selected panel stores nothing";

  scene.snap->GoToPanel(1);  // where the user's drag comes to rest
  scene.Settle();

  EXPECT_EQ(scene.Selected(), "de");
  EXPECT_EQ(scene.settings.GetString("locale", ""), "de");
  EXPECT_EQ(scene.settings.flushedLocales, std::vector<std::string>{"de"})
      << "stored, then flushed";
  EXPECT_EQ(scene.app.Clicks(), clicks + 1);
}

struct UnknownCase {
  const char* name;
  std::vector<std::string> codes;
  bool outsiderSelected;  // else none selected
  std::string expectedWarning;
  std::string expectedSelected;
  std::vector<std::string> expectedFlushes;
  int expectedClicks;
};

void PrintTo(const UnknownCase& c, std::ostream* os) {
  *os << c.name;
}

class LanguagePopupUnknown : public ::testing::TestWithParam<UnknownCase> {};

TEST_P(LanguagePopupUnknown, WarnsAndResetsToTheFirstLocale) {
  const UnknownCase& c = GetParam();
  LanguageScene scene(c.codes);
  scene.Load();
  scene.locales.selected = c.outsiderSelected ? &scene.locales.outsider : nullptr;
  Platform::LogCapture log;
  const int clicks = scene.app.Clicks();

  scene.Open();

  std::vector<std::string> warnings;
  for (const auto& line : log.Lines()) {
    if (line.level == Platform::LogLevel::Warning) warnings.push_back(line.text);
  }
  EXPECT_EQ(warnings, std::vector<std::string>{c.expectedWarning});
  EXPECT_EQ(scene.Selected(), c.expectedSelected);
  EXPECT_EQ(scene.settings.flushedLocales, c.expectedFlushes);
  EXPECT_EQ(scene.app.Clicks(), clicks + c.expectedClicks);
  EXPECT_EQ(scene.snap->TargetPanel(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Selections, LanguagePopupUnknown,
    ::testing::Values(UnknownCase{"OutsideTheList",
                                  {"en", "de"},
                                  true,
                                  "Unknown lang code -> xx\nResetting to default",
                                  "en",
                                  {"en"},
                                  1},
                      UnknownCase{"NoneSelected",
                                  {"en", "de"},
                                  false,
                                  "Unknown lang code -> \nResetting to default",
                                  "en",
                                  {"en"},
                                  1},
                      UnknownCase{"NoLocalesAtAll",
                                  {},
                                  true,
                                  "Unknown lang code -> xx\nResetting to default",
                                  "xx",
                                  {},
                                  0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(LanguagePopup, OpeningTwiceWithoutMovingPlaysNoSecondClick) {
  LanguageScene scene;
  // Restored at start; the view was sent to panel 0 meanwhile.
  scene.locales.selected = scene.locales.GetLocale("fr");
  scene.Load();
  const int clicks = scene.app.Clicks();

  scene.Open();
  EXPECT_EQ(scene.app.Clicks(), clicks + 1) << "the view moved to the selected panel";
  EXPECT_EQ(scene.settings.flushedLocales, std::vector<std::string>{"fr"});
  EXPECT_EQ(scene.Selected(), "fr");

  scene.Close();
  scene.Open();
  EXPECT_EQ(scene.app.Clicks(), clicks + 1);
  EXPECT_EQ(scene.settings.flushedLocales.size(), 1u);
}

TEST(LanguagePopup, APanelWithoutALocaleSelectsNothing) {
  LanguageScene scene({"en", "de"}, /*panels=*/3);
  scene.locales.selected = scene.locales.GetLocale("en");
  scene.Load();
  scene.Open();
  const int clicks = scene.app.Clicks();

  scene.snap->GoToPanel(2);
  scene.Settle();

  EXPECT_EQ(scene.Selected(), "en");
  EXPECT_TRUE(scene.settings.flushedLocales.empty());
  EXPECT_EQ(scene.app.Clicks(), clicks);
}

TEST(LanguagePopup, ListensToTheViewOnlyWhileShown) {
  LanguageScene scene;
  scene.locales.selected = scene.locales.GetLocale("en");
  scene.Load();
  EXPECT_EQ(scene.snap->OnPanelCentered.Count(), 0u);
  scene.Open();
  EXPECT_EQ(scene.snap->OnPanelCentered.Count(), 1u);
  scene.Close();
  EXPECT_EQ(scene.snap->OnPanelCentered.Count(), 0u);
  scene.Open();
  EXPECT_EQ(scene.snap->OnPanelCentered.Count(), 1u) << "attached once per showing";
}

}  // namespace
}  // namespace Template_28::UI::Settings
