#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/localization.h"
#include "toolkit/ui.h"
#include "toolkit/ui_test_scene.h"

namespace {

using Platform::Label;
using Platform::Locale;
using Platform::LocalizedText;
using TestSupport::UiScene;

// Two locales with a "Translations" table each.
class TwoLanguages : public Platform::Localization {
 public:
  TwoLanguages() : locales_{&en_, &de_} {}
  const std::vector<const Locale*>& AvailableLocales() const override { return locales_; }
  const Locale* GetLocale(std::string_view code) const override {
    for (const Locale* l : locales_) {
      if (l->code == code) return l;
    }
    return nullptr;
  }
  const Locale* SelectedLocale() const override { return selected_; }
  void SetSelectedLocale(const Locale* locale) override {
    selected_ = locale;
    SelectedLocaleChanged.Invoke();
  }
  const Locale* DefaultLocale() const override { return &en_; }
  std::string GetLocalizedString(std::string_view table, std::string_view key) const override {
    ++lookups;
    const auto& strings = selected_ == &de_ ? de : en;
    auto it = strings.find(std::string(table) + "/" + std::string(key));
    return it == strings.end() ? std::string(key) : it->second;
  }
  bool HasEntry(std::string_view, std::string_view, const Locale*) const override { return true; }

  std::map<std::string, std::string> en{{"Translations/ok", "OK"}, {"Other/ok", "Fine"}};
  std::map<std::string, std::string> de{{"Translations/ok", "Gut"}};
  const Locale* German() const { return &de_; }
  const Locale* English() const { return &en_; }
  mutable int lookups = 0;

 private:
  Locale en_{"en", "English"};
  Locale de_{"de", "Deutsch"};
  std::vector<const Locale*> locales_;
  const Locale* selected_ = &en_;
};

Platform::Services WithLocalization(Platform::Localization& l) {
  Platform::Services s;
  s.localization = &l;
  return s;
}

TEST(UiLocalizedTextTest, FollowsTheSelectedLocaleWhileEnabled) {
  TwoLanguages languages;
  UiScene scene(1080, 1920, WithLocalization(languages));
  scene.engine.BeginSceneLoad();
  auto& object = scene.Box("title", {0, 0}, {300, 60});
  auto& label = object.AddComponent<Label>();
  auto& localized = object.AddComponent<LocalizedText>();
  localized.key = "ok";
  scene.engine.EndSceneLoad();
  EXPECT_EQ(label.text(), "OK");

  languages.SetSelectedLocale(languages.German());
  EXPECT_EQ(label.text(), "Gut");

  // Hidden it does not listen; shown again it catches up.
  object.SetActive(false);
  const int before = languages.lookups;
  languages.SetSelectedLocale(languages.English());
  EXPECT_EQ(languages.lookups, before);
  EXPECT_EQ(label.text(), "Gut");
  object.SetActive(true);
  EXPECT_EQ(label.text(), "OK");

  localized.table = "Other";
  localized.SetKey("ok");
  EXPECT_EQ(label.text(), "Fine");
  localized.SetKey("missing_key");
  EXPECT_EQ(label.text(), "missing_key");

  // Destroyed, it leaves the event.
  scene.engine.Destroy(object);
  scene.Frame();
  const int afterDestroy = languages.lookups;
  languages.SetSelectedLocale(languages.German());
  EXPECT_EQ(languages.lookups, afterDestroy);
  EXPECT_FALSE(languages.SelectedLocaleChanged.HasListeners());
}

TEST(UiLocalizedTextTest, WithoutALocalizationServiceTheKeyIsShown) {
  UiScene scene;
  auto& object = scene.Box("title", {0, 0}, {300, 60});
  auto& label = object.AddComponent<Label>();
  object.AddComponent<LocalizedText>().SetKey("menu_title");
  EXPECT_EQ(label.text(), "menu_title");
}

}  // namespace
