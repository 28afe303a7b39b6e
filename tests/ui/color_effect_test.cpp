#include "ui/color_effect.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "toolkit/ui.h"
#include "toolkit/ui_test_scene.h"

namespace {

using Platform::Color;
using Platform::Image;
using Platform::RectTransform;
using Template_28::UI::Utils::ColorEffect;
using TestSupport::UiScene;

void ExpectColor(Color actual, Color expected, const char* what) {
  EXPECT_NEAR(actual.r, expected.r, 1e-5) << what;
  EXPECT_NEAR(actual.g, expected.g, 1e-5) << what;
  EXPECT_NEAR(actual.b, expected.b, 1e-5) << what;
  EXPECT_NEAR(actual.a, expected.a, 1e-5) << what;
}

TEST(ColorEffectTest, BlendsFromWhiteAtTheCentreToTheTargetColour) {
  struct Case {
    const char* name;
    Color target;
    float d;
    Color expected;
  };
  const Color black{0, 0, 0, 1};
  const std::vector<Case> cases = {
      {"default white stays white", {1, 1, 1, 1}, 0.7f, {1, 1, 1, 1}},
      {"centred is white", black, 0, {1, 1, 1, 1}},
      {"half way to black is mid-grey", black, 0.5f, {0.5f, 0.5f, 0.5f, 1}},
      {"the other side alike", black, -0.5f, {0.5f, 0.5f, 0.5f, 1}},
      {"one distance away is the target", black, 1, black},
      {"alpha blends too", {0.2f, 0.4f, 0.6f, 0}, 0.25f, {0.8f, 0.85f, 0.9f, 0.75f}},
      {"beyond the range is the target", {0.2f, 0.4f, 0.6f, 0.8f}, -1, {0.2f, 0.4f, 0.6f, 0.8f}},
  };
  for (const Case& c : cases) {
    UiScene scene;
    auto& item = scene.Panel("item", {0, 0}, {100, 100});
    item.color = Color{1, 0, 0, 1};
    ColorEffect effect;
    effect.targetColor = c.target;
    effect.OnItemUpdated(*item.gameObject().GetComponent<RectTransform>(), c.d);
    ExpectColor(item.color, c.expected, c.name);
  }
  EXPECT_EQ(ColorEffect{}.targetColor, (Color{1, 1, 1, 1}));
  EXPECT_EQ(ColorEffect{}.effectDistance, 1.0f);
}

TEST(ColorEffectTest, TintsEveryActiveGraphicOfTheItemAndItsChildren) {
  UiScene scene;
  auto& item = scene.Panel("item", {0, 0}, {100, 100});
  auto& icon = scene.Panel("icon", {0, 0}, {10, 10}, &item.gameObject());
  auto& label =
      scene.Box("label", {0, 0}, {10, 10}, &item.gameObject()).AddComponent<Platform::Label>();
  auto& hidden = scene.Panel("hidden", {0, 0}, {10, 10}, &item.gameObject());
  hidden.gameObject().SetActive(false);
  hidden.color = Color{0, 1, 0, 1};
  ColorEffect effect;
  effect.targetColor = Color{0, 0, 0, 1};
  effect.OnItemUpdated(*item.gameObject().GetComponent<RectTransform>(), 0.5f);
  for (Platform::Graphic* g : std::vector<Platform::Graphic*>{&item, &icon, &label}) {
    ExpectColor(g->color, {0.5f, 0.5f, 0.5f, 1}, "active graphic");
  }
  ExpectColor(hidden.color, {0, 1, 0, 1}, "inactive graphic keeps its colour");
}

TEST(ColorEffectTest, ASnappingViewTintsItsPanelsByDistance) {
  UiScene scene;
  auto& view = scene.Box("view", {0, 500}, {1080, 600});
  auto& snap = view.AddComponent<Platform::ScrollSnap>();
  auto& content = scene.Box("content", {0, 0}, {10, 10}, &view);
  std::vector<Image*> panels;
  for (int i = 0; i < 3; ++i) panels.push_back(&scene.Panel("p", {0, 0}, {10, 10}, &content));
  snap.content = content.GetComponent<RectTransform>();
  auto effect = std::make_shared<ColorEffect>();
  effect->targetColor = Color{0, 0, 0, 1};
  snap.effects.push_back(effect);
  snap.GoToPanel(1);
  scene.Frames(90);
  ExpectColor(panels[0]->color, {0, 0, 0, 1}, "left neighbour");
  ExpectColor(panels[1]->color, {1, 1, 1, 1}, "centred");
  ExpectColor(panels[2]->color, {0, 0, 0, 1}, "right neighbour");
}

}  // namespace
