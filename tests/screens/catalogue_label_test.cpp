// A catalogue text on a label, in the language the user has chosen.
#include "screens/catalogue_label.h"

#include <gtest/gtest.h>

#include "backends/desktop/file_localization.h"
#include "engine/engine.h"
#include "support/catalogue_fixtures.h"
#include "toolkit/ui.h"

namespace Template_28::UI::Utils {
namespace {

using Core::TranslatedText;

// Three shipped languages, German the default one.
class CatalogueLabelTest : public ::testing::Test {
 protected:
  CatalogueLabelTest() : dir_("catalogue-label") {
    dir_.Write("index.json", R"({"default": "de", "locales": [{"code": "en", "name": "English"},
        {"code": "de", "name": "Deutsch"}, {"code": "ru", "name": "Русский"}]})");
    for (const char* code : {"en", "de", "ru"}) dir_.Write(std::string(code) + ".json", "{}");
    localization_ = std::make_unique<Platform::Desktop::FileLocalization>(dir_.str());
    Platform::Services services;
    services.localization = localization_.get();
    engine_ = std::make_unique<Platform::Engine>(services);
  }
  ~CatalogueLabelTest() override { engine_->Shutdown(); }

  void Select(const char* code) {
    localization_->SetSelectedLocale(code ? localization_->GetLocale(code) : nullptr);
  }

  TestSupport::TempTree dir_;
  std::unique_ptr<Platform::Desktop::FileLocalization> localization_;
  std::unique_ptr<Platform::Engine> engine_;
  const TranslatedText title_{TranslatedText::ByCode{{"en", "Castle"}, {"de", "Burg"}}};
};

TEST_F(CatalogueLabelTest, ShowsTheSelectedLanguageAndFollowsEveryChange) {
  Select("en");
  engine_->BeginSceneLoad();
  auto& object = engine_->CreateObject("title");
  auto& label = object.AddComponent<Platform::Label>();
  object.AddComponent<CatalogueLabel>().text = title_;
  engine_->EndSceneLoad();
  EXPECT_EQ(label.text(), "Castle");

  const struct {
    const char* code;  // nullptr: no language selected
    const char* shown;
  } steps[] = {
      {"de", "Burg"},
      {"ru", "Castle"},   // no Russian text: English
      {nullptr, "Burg"},  // none selected: the default language, German
      {"en", "Castle"},
  };
  for (const auto& step : steps) {
    Select(step.code);
    EXPECT_EQ(label.text(), step.shown) << (step.code ? step.code : "none");
  }
}

TEST_F(CatalogueLabelTest, AHiddenLabelCatchesUpWhenShownAndADestroyedOneStopsListening) {
  Select("en");
  engine_->BeginSceneLoad();
  auto& object = engine_->CreateObject("title");
  auto& label = object.AddComponent<Platform::Label>();
  object.AddComponent<CatalogueLabel>().text = title_;
  engine_->EndSceneLoad();

  object.SetActive(false);
  Select("de");
  EXPECT_EQ(label.text(), "Castle");
  EXPECT_FALSE(localization_->SelectedLocaleChanged.HasListeners());
  object.SetActive(true);
  EXPECT_EQ(label.text(), "Burg");

  engine_->Destroy(object);
  engine_->RunFrame(1.0f / 60);
  EXPECT_FALSE(localization_->SelectedLocaleChanged.HasListeners());
}

}  // namespace
}  // namespace Template_28::UI::Utils
