#include "ui/safe_zone_fitter.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/screen.h"
#include "toolkit/ui.h"
#include "toolkit/ui_test_scene.h"

namespace {

using Platform::PixelRect;
using Platform::RectTransform;
using Platform::Vector2;
using Template_28::UI::Utils::SafeZoneFitter;
using TestSupport::UiScene;

class FixedScreen : public Platform::ScreenMetrics {
 public:
  int Width() const override { return width; }
  int Height() const override { return height; }
  PixelRect SafeArea() const override { return safe; }
  int width = 1080;
  int height = 2400;
  PixelRect safe{0, 0, 1080, 2400};
};

Platform::Services WithScreen(Platform::ScreenMetrics* screen) {
  Platform::Services s;
  s.screen = screen;
  return s;
}

TEST(SafeZoneFitterTest, AnchorsBecomeTheSafeAreaAsFractionsOfTheScreen) {
  struct Case {
    const char* name;
    int width, height;
    PixelRect safe;
    Vector2 min, max;
  };
  const std::vector<Case> cases = {
      {"whole screen", 1080, 2400, {0, 0, 1080, 2400}, {0, 0}, {1, 1}},
      {"top inset of 100", 1080, 2400, {0, 0, 1080, 2300}, {0, 0}, {1, 2300.0f / 2400}},
      {"insets all round",
       1080,
       2400,
       {30, 50, 1020, 2250},
       {30.0f / 1080, 50.0f / 2400},
       {1050.0f / 1080, 2300.0f / 2400}},
      {"landscape notch", 2400, 1080, {120, 0, 2160, 1080}, {0.05f, 0}, {0.95f, 1}},
  };
  for (const Case& c : cases) {
    FixedScreen screen;
    screen.width = c.width;
    screen.height = c.height;
    screen.safe = c.safe;
    UiScene scene(1080, 1920, WithScreen(&screen));
    scene.engine.BeginSceneLoad();
    auto& container = scene.canvasObject->CreateChild("container");
    auto& rt = container.AddComponent<RectTransform>();
    rt.Stretch();
    container.AddComponent<SafeZoneFitter>();
    scene.engine.EndSceneLoad();
    EXPECT_NEAR(rt.anchorMin.x, c.min.x, 1e-6) << c.name;
    EXPECT_NEAR(rt.anchorMin.y, c.min.y, 1e-6) << c.name;
    EXPECT_NEAR(rt.anchorMax.x, c.max.x, 1e-6) << c.name;
    EXPECT_NEAR(rt.anchorMax.y, c.max.y, 1e-6) << c.name;
    // The offsets are left as the scene set them.
    EXPECT_EQ(rt.sizeDelta, (Vector2{0, 0})) << c.name;
    EXPECT_EQ(rt.anchoredPosition, (Vector2{0, 0})) << c.name;
  }
}

TEST(SafeZoneFitterTest, FitsOnceWhenItWakesAndNotAgain) {
  FixedScreen screen;
  screen.safe = {0, 0, 1080, 2300};
  UiScene scene(1080, 1920, WithScreen(&screen));
  auto& container = scene.canvasObject->CreateChild("container");
  auto& rt = container.AddComponent<RectTransform>();
  rt.Stretch();
  container.AddComponent<SafeZoneFitter>();
  EXPECT_NEAR(rt.WorldRect().yMax(), 1920.0f * 2300 / 2400, 1e-3);

  screen.safe = {0, 100, 1080, 2300};
  container.SetActive(false);
  container.SetActive(true);
  scene.Frames(3);
  EXPECT_NEAR(rt.anchorMax.y, 2300.0f / 2400, 1e-6);
  EXPECT_EQ(rt.anchorMin.y, 0);
}

TEST(SafeZoneFitterTest, WithoutScreenMetricsTheRectStaysAsItIs) {
  struct Case {
    bool haveScreen;
    int width;
  };
  for (const Case& c : std::vector<Case>{{false, 1080}, {true, 0}}) {
    FixedScreen screen;
    screen.width = c.width;
    UiScene scene(1080, 1920, WithScreen(c.haveScreen ? &screen : nullptr));
    auto& container = scene.canvasObject->CreateChild("container");
    auto& rt = container.AddComponent<RectTransform>();
    rt.anchorMin = {0.1f, 0.2f};
    rt.anchorMax = {0.3f, 0.4f};
    container.AddComponent<SafeZoneFitter>();
    EXPECT_EQ(rt.anchorMin, (Vector2{0.1f, 0.2f}));
    EXPECT_EQ(rt.anchorMax, (Vector2{0.3f, 0.4f}));
  }
}

}  // namespace
