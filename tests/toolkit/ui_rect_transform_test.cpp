#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/ui.h"
#include "toolkit/ui_test_scene.h"

namespace {

using Platform::Axis;
using Platform::RectTransform;
using Platform::UiRect;
using Platform::Vector2;
using Platform::Vector3;
using TestSupport::UiScene;

void ExpectRect(const UiRect& actual, const UiRect& expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
  EXPECT_NEAR(actual.width, expected.width, 1e-3) << what;
  EXPECT_NEAR(actual.height, expected.height, 1e-3) << what;
}

struct RectCase {
  const char* name;
  Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  UiRect expected;  // inside a parent at (100, 200) sized 400 x 600
};

TEST(UiRectTransformTest, AnchorsPivotPositionAndSizeGiveTheWorldRect) {
  const std::vector<RectCase> cases = {
      {"centred point anchor",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {100, 50},
       {250, 475, 100, 50}},
      {"bottom-left pivot at parent corner",
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 20},
       {30, 40},
       {110, 220, 30, 40}},
      {"top-right anchor, top-right pivot",
       {1, 1},
       {1, 1},
       {1, 1},
       {-5, -5},
       {50, 60},
       {445, 735, 50, 60}},
      {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 200, 400, 600}},
      {"stretch with insets",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {5, -10},
       {-20, -40},
       {115, 210, 380, 560}},
      {"horizontal band at the top",
       {0, 1},
       {1, 1},
       {0.5f, 1},
       {0, 0},
       {0, 180},
       {100, 620, 400, 180}},
      {"pivot outside the rect",
       {0.5f, 0},
       {0.5f, 0},
       {2, 0},
       {0, 0},
       {10, 10},
       {280, 200, 10, 10}},
      {"negative size delta shrinks the anchor span",
       {0.25f, 0.25f},
       {0.75f, 0.75f},
       {0.5f, 0.5f},
       {0, 0},
       {-100, -100},
       {250, 400, 100, 200}},
  };
  for (const RectCase& c : cases) {
    UiScene scene;
    auto& parent = scene.Box("parent", {100, 200}, {400, 600});
    auto& child = parent.CreateChild("child");
    auto& rt = child.AddComponent<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.anchoredPosition;
    rt.sizeDelta = c.sizeDelta;
    ExpectRect(rt.WorldRect(), c.expected, c.name);
    ExpectRect(rt.LayoutRect(), c.expected, c.name);
    const UiRect local = rt.rect();
    EXPECT_NEAR(local.x, -c.pivot.x * c.expected.width, 1e-3) << c.name;
    EXPECT_NEAR(local.y, -c.pivot.y * c.expected.height, 1e-3) << c.name;
    EXPECT_NEAR(local.width, c.expected.width, 1e-3) << c.name;
    EXPECT_NEAR(local.height, c.expected.height, 1e-3) << c.name;
  }
}

TEST(UiRectTransformTest, WorldCornersRunBottomLeftTopLeftTopRightBottomRight) {
  UiScene scene;
  auto& rt = *scene.Box("box", {10, 20}, {300, 100}).GetComponent<RectTransform>();
  Vector3 corners[4];
  rt.GetWorldCorners(corners);
  const Vector3 expected[4] = {{10, 20, 0}, {10, 120, 0}, {310, 120, 0}, {310, 20, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(corners[i].x, expected[i].x, 1e-3) << i;
    EXPECT_NEAR(corners[i].y, expected[i].y, 1e-3) << i;
    EXPECT_EQ(corners[i].z, 0) << i;
  }
}

TEST(UiRectTransformTest, ObjectsWithoutARectParentAndCanvasObjectsSpanTheCanvas) {
  UiScene scene;
  // A child of the canvas object, whose own RectTransform settings are
  // ignored because a canvas always covers the reference canvas.
  auto& canvasRect = scene.canvasObject->AddComponent<RectTransform>();
  canvasRect.Place({0, 0}, {500, 500}, {10, 10});
  auto& stretched = scene.canvasObject->CreateChild("s").AddComponent<RectTransform>();
  stretched.Stretch();
  ExpectRect(stretched.WorldRect(), {0, 0, 1080, 1920}, "under a canvas");
  ExpectRect(canvasRect.WorldRect(), {0, 0, 1080, 1920}, "the canvas itself");

  // No rectangle anywhere above: relative to the canvas too.
  auto& loose = scene.engine.CreateObject("loose").AddComponent<RectTransform>();
  loose.Place({1, 0}, {-100, 50}, {200, 100});
  ExpectRect(loose.WorldRect(), {880, 0, 200, 100}, "no rect parent");
  EXPECT_EQ(loose.ParentRect(), nullptr);

  // A plain object between two rectangles is skipped over.
  auto& outer = scene.Box("outer", {100, 100}, {200, 200});
  auto& plain = outer.CreateChild("plain");
  auto& inner = plain.CreateChild("inner").AddComponent<RectTransform>();
  inner.Stretch(10, 10, 10, 10);
  EXPECT_EQ(inner.ParentRect(), outer.GetComponent<RectTransform>());
  ExpectRect(inner.WorldRect(), {110, 110, 180, 180}, "through a plain object");
}

TEST(UiRectTransformTest, PlaceAndStretchSetAnchorsAndOffsets) {
  UiScene scene;
  auto& parent = scene.Box("parent", {0, 0}, {1000, 800});
  auto& rt = parent.CreateChild("c").AddComponent<RectTransform>();

  rt.pivot = {0.25f, 0.75f};
  rt.Stretch(10, 20, 30, 40);
  EXPECT_EQ(rt.anchorMin, (Vector2{0, 0}));
  EXPECT_EQ(rt.anchorMax, (Vector2{1, 1}));
  EXPECT_NEAR(rt.offsetMin().x, 10, 1e-4);
  EXPECT_NEAR(rt.offsetMin().y, 20, 1e-4);
  EXPECT_NEAR(rt.offsetMax().x, -30, 1e-4);
  EXPECT_NEAR(rt.offsetMax().y, -40, 1e-4);
  ExpectRect(rt.WorldRect(), {10, 20, 960, 740}, "stretch keeps its pivot");
  EXPECT_EQ(rt.pivot, (Vector2{0.25f, 0.75f}));

  rt.Place({0.5f, 1}, {0, -50}, {200, 100}, {0.5f, 1});
  ExpectRect(rt.WorldRect(), {400, 650, 200, 100}, "placed under the top edge");
}

TEST(UiRectTransformTest, SetSizeWithCurrentAnchorsKeepsAnchorsAndPivot) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot;
    Axis axis;
    float size;
    UiRect expected;
  };
  const std::vector<Case> cases = {
      {"point anchor, left pivot grows right",
       {0, 0.5f},
       {0, 0.5f},
       {0, 0.5f},
       Axis::Horizontal,
       677,
       {0, 350, 677, 100}},
      {"point anchor, centred pivot grows both ways",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       Axis::Horizontal,
       300,
       {350, 350, 300, 100}},
      {"stretched, top pivot grows down",
       {0, 1},
       {1, 1},
       {0.5f, 1},
       Axis::Vertical,
       250,
       {0, 550, 1000, 250}},
      {"stretched across, width set",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       Axis::Horizontal,
       400,
       {300, 0, 400, 800}},
  };
  for (const Case& c : cases) {
    UiScene scene;
    auto& parent = scene.Box("parent", {0, 0}, {1000, 800});
    auto& rt = parent.CreateChild("c").AddComponent<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.sizeDelta = {c.anchorMin.x == c.anchorMax.x ? 100.0f : 0.0f,
                    c.anchorMin.y == c.anchorMax.y ? 100.0f : 0.0f};
    rt.SetSizeWithCurrentAnchors(c.axis, c.size);
    EXPECT_EQ(rt.anchorMin, c.anchorMin) << c.name;
    EXPECT_EQ(rt.anchorMax, c.anchorMax) << c.name;
    ExpectRect(rt.WorldRect(), c.expected, c.name);
  }
}

TEST(UiRectTransformTest, RotationTurnsCornersAboutThePivotAndReachesDescendants) {
  UiScene scene;
  auto& spinner = scene.Box("spinner", {500, 500}, {100, 50}, nullptr, {0, 0}, {0.5f, 0.5f});
  auto& rt = *spinner.GetComponent<RectTransform>();
  rt.localEulerAngles.z = 90;  // counter-clockwise
  Vector3 c[4];
  rt.GetWorldCorners(c);
  // The bottom-left corner (-50, -25 from the pivot) turns to (25, -50).
  EXPECT_NEAR(c[0].x, 525, 1e-3);
  EXPECT_NEAR(c[0].y, 450, 1e-3);
  EXPECT_NEAR(c[2].x, 475, 1e-3);
  EXPECT_NEAR(c[2].y, 550, 1e-3);
  ExpectRect(rt.WorldRect(), {475, 450, 50, 100}, "bounds of the turned rect");
  ExpectRect(rt.LayoutRect(), {450, 475, 100, 50}, "layout ignores rotation");
  EXPECT_TRUE(rt.ContainsPoint({510, 540}));
  EXPECT_FALSE(rt.ContainsPoint({540, 510}));

  // A child to the right of the pivot ends up above it.
  auto& child = spinner.CreateChild("dot").AddComponent<RectTransform>();
  child.Place({0.5f, 0.5f}, {40, 0}, {10, 10});
  ExpectRect(child.WorldRect(), {495, 535, 10, 10}, "child turned with its parent");
}

}  // namespace
