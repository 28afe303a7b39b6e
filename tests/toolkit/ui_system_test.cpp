#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/log.h"
#include "toolkit/builders.h"
#include "toolkit/ui.h"
#include "toolkit/ui_test_scene.h"

namespace {

using Platform::Color;
using Platform::GameObject;
using Platform::Image;
using Platform::PixelBox;
using Platform::UiRect;
using Platform::UiSystem;
using Platform::Vector2;
using TestSupport::DrawCall;
using TestSupport::UiScene;

// The colours of the filled rectangles of the last frame, in draw order; the
// red channel carries an id.
std::vector<int> FillIds(const UiScene& scene) {
  std::vector<int> ids;
  for (const DrawCall& c : scene.device.Calls()) {
    if (c.kind == DrawCall::Kind::FillRect || c.kind == DrawCall::Kind::FillRoundedRect) {
      ids.push_back(static_cast<int>(c.color.r * 100 + 0.5f));
    }
  }
  return ids;
}

Image& Fill(UiScene& scene, const std::string& name, int id, Vector2 pos, Vector2 size,
            GameObject* parent = nullptr) {
  Image& image = scene.Panel(name, pos, size, parent);
  image.color = Color{id / 100.0f, 0, 0, 1};
  return image;
}

// The reference canvas fits the output whole; a wider or taller output
// widens or heightens the canvas instead of leaving bars beside it.
TEST(UiSystemTest, TheReferenceFitsTheOutputAndTheCanvasTakesTheRestAsRoom) {
  struct Case {
    int width, height;
    float scale, canvasWidth, canvasHeight;
  };
  const std::vector<Case> cases = {
      {1080, 1920, 1, 1080, 1920},           {540, 960, 0.5f, 1080, 1920},
      {1080, 1080, 0.5625f, 1920, 1920},     {2160, 1920, 1, 2160, 1920},
      {540, 1920, 0.5f, 1080, 3840},         {1366, 768, 0.4f, 3415, 1920},
      {1920, 1080, 0.5625f, 3413.33f, 1920}, {360, 640, 1 / 3.0f, 1080, 1920},
  };
  for (const Case& c : cases) {
    UiScene scene(c.width, c.height);
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_NEAR(scene.ui.Scale(), c.scale, 1e-6) << what;
    EXPECT_NEAR(scene.ui.CanvasSize().x, c.canvasWidth, 1e-2) << what;
    EXPECT_NEAR(scene.ui.CanvasSize().y, c.canvasHeight, 1e-2) << what;
    const PixelBox box = scene.ui.CanvasToScreen(UiRect{100, 200, 300, 400});
    EXPECT_NEAR(box.x, 100 * c.scale, 1e-3) << what;
    EXPECT_NEAR(box.y, (c.canvasHeight - 600) * c.scale, 1e-2) << what;
    EXPECT_NEAR(box.width, 300 * c.scale, 1e-3) << what;
    EXPECT_NEAR(box.height, 400 * c.scale, 1e-3) << what;
    const Vector2 back = scene.ui.ScreenToCanvas(box.x, box.y);
    EXPECT_NEAR(back.x, 100, 1e-2) << what;
    EXPECT_NEAR(back.y, 600, 1e-2) << what;
    // What is stretched over the canvas covers the whole output.
    auto& panel = scene.Panel("whole", {0, 0}, {100, 100});
    Platform::Build::Rect(panel.gameObject()).Stretch();
    scene.Frame();
    const UiRect whole = Platform::Build::Rect(panel.gameObject()).WorldRect();
    const PixelBox covered = scene.ui.CanvasToScreen(whole);
    EXPECT_NEAR(covered.x, 0, 1e-2) << what;
    EXPECT_NEAR(covered.y, 0, 1e-2) << what;
    EXPECT_NEAR(covered.width, c.width, 1e-2) << what;
    EXPECT_NEAR(covered.height, c.height, 1e-2) << what;
  }
}

TEST(UiSystemTest, RenderClearsToTheBackgroundAndDrawsInHierarchyThenCanvasOrder) {
  UiScene scene;
  auto& a = Fill(scene, "a", 1, {0, 0}, {100, 100});
  Fill(scene, "a-child", 2, {0, 0}, {50, 50}, &a.gameObject());
  Fill(scene, "b", 3, {0, 0}, {100, 100});

  auto& popupObject = scene.engine.CreateObject("Popup");
  auto& popup = popupObject.AddComponent<Platform::Canvas>();
  popup.sortOrder = 10;
  Fill(scene, "p", 4, {0, 0}, {100, 100}, &popupObject);

  auto& lowObject = scene.engine.CreateObject("Low");
  lowObject.AddComponent<Platform::Canvas>().sortOrder = -1;
  Fill(scene, "low", 5, {0, 0}, {100, 100}, &lowObject);

  scene.ui.background = Color::Hex(0x141821);
  scene.Frame();
  EXPECT_EQ(scene.device.lastClear, Color::Hex(0x141821));
  EXPECT_EQ(FillIds(scene), (std::vector<int>{5, 1, 2, 3, 4}));

  popup.sortOrder = -5;
  scene.Frame();
  EXPECT_EQ(FillIds(scene), (std::vector<int>{4, 5, 1, 2, 3}));
}

TEST(UiSystemTest, InactiveObjectsDisabledGraphicsAndCanvasesDrawNothing) {
  UiScene scene;
  auto& a = Fill(scene, "a", 1, {0, 0}, {100, 100});
  Fill(scene, "a-child", 2, {0, 0}, {50, 50}, &a.gameObject());
  auto& b = Fill(scene, "b", 3, {0, 0}, {100, 100});
  a.gameObject().SetActive(false);
  b.SetEnabled(false);
  scene.Frame();
  EXPECT_TRUE(FillIds(scene).empty());

  a.gameObject().SetActive(true);
  scene.Frame();
  EXPECT_EQ(FillIds(scene), (std::vector<int>{1, 2}));

  scene.canvas->SetEnabled(false);
  scene.Frame();
  EXPECT_TRUE(FillIds(scene).empty());
  EXPECT_EQ(scene.ui.Raycast({10, 10}), nullptr);
}

// A page that paints every pixel hides the pages beneath it: they are not
// drawn at all (their pictures are not even decoded). Anything that lets a
// pixel through keeps them.
TEST(UiSystemTest, WhatAnOpaquePageCoversIsNotDrawn) {
  struct Case {
    const char* what;
    std::function<void(Image&)> top;
    std::vector<int> drawn;
  };
  const std::vector<Case> cases = {
      {"opaque over the whole canvas", [](Image&) {}, {3, 4}},
      {"see-through", [](Image& i) { i.color.a = 0.6f; }, {1, 2, 3, 4}},
      {"faded by its tint", [](Image& i) { i.tint.a = 0.99f; }, {1, 2, 3, 4}},
      {"rounded", [](Image& i) { i.cornerRadius = 8; }, {1, 2, 3, 4}},
      {"a picture", [](Image& i) { i.sprite = "page.png"; }, {1, 2, 4}},
      {"smaller than the canvas",
       [](Image& i) {
         i.rectTransform()->sizeDelta = {1080, 1900};
       },
       {1, 2, 3, 4}},
      {"turned", [](Image& i) { i.rectTransform()->localEulerAngles.z = 1; }, {1, 2, 3, 4}},
      {"switched off", [](Image& i) { i.SetEnabled(false); }, {1, 2, 4}},
      {"hidden", [](Image& i) { i.gameObject().SetActive(false); }, {1, 2}},
  };
  for (const Case& c : cases) {
    UiScene scene;
    auto& below = Fill(scene, "below", 1, {0, 0}, {1080, 1920});
    Fill(scene, "below-child", 2, {10, 10}, {100, 100}, &below.gameObject());
    auto& top = Fill(scene, "top", 3, {0, 0}, {1080, 1920});
    Fill(scene, "top-child", 4, {10, 10}, {100, 100}, &top.gameObject());
    scene.device.SetImageSize("page.png", 10, 10);
    c.top(top);
    scene.Frame();
    EXPECT_EQ(FillIds(scene), c.drawn) << c.what;
  }

  // Within a mask, a child that fills the mask hides its earlier siblings.
  UiScene scene;
  auto& view = Fill(scene, "view", 1, {100, 100}, {400, 400});
  view.gameObject().AddComponent<Platform::RectMask>();
  Fill(scene, "under", 2, {0, 0}, {50, 50}, &view.gameObject());
  Fill(scene, "cover", 3, {-100, -100}, {600, 600}, &view.gameObject());
  scene.Frame();
  EXPECT_EQ(FillIds(scene), (std::vector<int>{1, 3}));
}

TEST(UiSystemTest, ImagesDrawSpritesWithAspectNineSliceOrRoundedFills) {
  UiScene scene(540, 960);  // scale 0.5
  scene.device.SetImageSize("pic.png", 200, 100);

  auto& rounded = scene.Panel("rounded", {0, 0}, {400, 200});
  rounded.cornerRadius = 28;
  rounded.color = Color{0.5f, 0.5f, 0.5f, 1};
  rounded.tint = Color{1, 1, 1, 0.5f};

  auto& fitted = scene.Panel("fitted", {0, 400}, {400, 400});
  fitted.sprite = "pic.png";
  fitted.preserveAspect = true;

  auto& sliced = scene.Panel("sliced", {0, 1000}, {400, 200});
  sliced.sprite = "pic.png";
  sliced.sliceBorder = 20;

  scene.Frame();
  const auto roundedCalls = scene.device.CallsOf(DrawCall::Kind::FillRoundedRect);
  ASSERT_EQ(roundedCalls.size(), 1u);
  EXPECT_NEAR(roundedCalls[0].radius, 14, 1e-4);
  EXPECT_NEAR(roundedCalls[0].color.a, 0.5f, 1e-4);
  EXPECT_NEAR(roundedCalls[0].color.r, 0.5f, 1e-4);

  const auto images = scene.device.CallsOf(DrawCall::Kind::Image);
  ASSERT_EQ(images.size(), 1u + 9u);
  // 2:1 picture in a 200 x 200 pixel box: 200 x 100, centred vertically.
  EXPECT_NEAR(images[0].box.width, 200, 1e-3);
  EXPECT_NEAR(images[0].box.height, 100, 1e-3);
  EXPECT_NEAR(images[0].box.y, (1920 - 800) * 0.5f + 50, 1e-3);
  EXPECT_FALSE(images[0].src.has_value());

  // Nine pieces: corners keep 20 sprite pixels -> 10 output pixels.
  float area = 0;
  for (std::size_t i = 1; i < images.size(); ++i) {
    ASSERT_TRUE(images[i].src.has_value());
    area += images[i].box.width * images[i].box.height;
  }
  EXPECT_NEAR(area, 200 * 100, 1e-2);
  EXPECT_NEAR(images[1].box.width, 10, 1e-3);
  EXPECT_NEAR(images[1].src->width, 20, 1e-3);
  EXPECT_NEAR(images[5].src->width, 160, 1e-3);  // the centre
  EXPECT_NEAR(images[5].box.width, 180, 1e-3);
}

TEST(UiSystemTest, AMissingPictureDrawsThePlaceholderAndIsReportedOnce) {
  Platform::LogCapture log;
  UiScene scene;
  auto& image = scene.Panel("broken", {0, 0}, {100, 100});
  image.sprite = "missing.png";
  image.preserveAspect = true;
  image.sliceBorder = 8;
  scene.Frames(3);
  const auto images = scene.device.CallsOf(DrawCall::Kind::Image);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_TRUE(images[0].placeholder);
  EXPECT_NEAR(images[0].box.width, 100, 1e-3);
  EXPECT_EQ(log.Count("missing.png"), 1);
  EXPECT_EQ(image.SpritePixelSize(), (Vector2{0, 0}));
}

TEST(UiSystemTest, RectMaskClipsDrawingAndHitsOfDescendants) {
  UiScene scene;
  auto& view = Fill(scene, "view", 1, {100, 100}, {200, 200});
  view.gameObject().AddComponent<Platform::RectMask>();
  Fill(scene, "inside", 2, {0, 0}, {100, 100}, &view.gameObject());
  Fill(scene, "beyond", 3, {0, 300}, {100, 100}, &view.gameObject());  // above the mask
  scene.Frame();

  const auto& calls = scene.device.Calls();
  std::vector<DrawCall::Kind> kinds;
  for (const DrawCall& c : calls) kinds.push_back(c.kind);
  // Canvas clip, the mask's own fill (not clipped), then the clip for its
  // children; the child outside the clip is culled.
  EXPECT_EQ(kinds, (std::vector<DrawCall::Kind>{DrawCall::Kind::PushClip, DrawCall::Kind::FillRect,
                                                DrawCall::Kind::PushClip, DrawCall::Kind::FillRect,
                                                DrawCall::Kind::PopClip, DrawCall::Kind::PopClip}));
  EXPECT_NEAR(calls[2].box.x, 100, 1e-3);
  EXPECT_NEAR(calls[2].box.y, 1920 - 300, 1e-3);
  EXPECT_NEAR(calls[2].box.width, 200, 1e-3);

  EXPECT_EQ(scene.ui.Raycast({150, 150})->name(), "inside");
  EXPECT_EQ(scene.ui.Raycast({150, 450}), nullptr);
  EXPECT_EQ(scene.ui.Raycast({250, 250})->name(), "view");
}

TEST(UiSystemTest, RaycastFindsTheTopmostTarget) {
  UiScene scene;
  auto& back = scene.Panel("back", {0, 0}, {500, 500});
  auto& front = scene.Panel("front", {100, 100}, {100, 100});
  auto& label = scene.Box("label", {300, 300}, {100, 100}).AddComponent<Platform::Label>();
  label.SetText("not a target by default");
  auto& child = scene.Panel("child", {0, 0}, {20, 20}, &back.gameObject());
  front.color = Color{1, 1, 1, 0};  // invisible, still a target
  auto& colliderObject = scene.Box("collider", {400, 0}, {100, 100});
  auto& collider = colliderObject.AddComponent<Platform::BoxCollider>();
  collider.size = {100, 100, 1};

  struct Case {
    Vector2 point;
    const char* hit;
  };
  const std::vector<Case> cases = {
      {{150, 150}, "front"},   {{350, 350}, "back"},  {{10, 10}, "child"},
      {{450, 50}, "collider"}, {{600, 600}, nullptr}, {{200, 200}, "front"},  // edge counts
  };
  for (const Case& c : cases) {
    GameObject* hit = scene.ui.Raycast(c.point);
    if (!c.hit) {
      EXPECT_EQ(hit, nullptr) << c.point.x;
    } else {
      ASSERT_NE(hit, nullptr) << c.hit;
      EXPECT_EQ(hit->name(), c.hit);
    }
  }

  front.raycastTarget = false;
  EXPECT_EQ(scene.ui.Raycast({150, 150})->name(), "back");
  collider.SetEnabled(false);
  EXPECT_EQ(scene.ui.Raycast({450, 50})->name(), "back");
  collider.SetEnabled(true);
  collider.center = {-60, 0, 0};
  EXPECT_EQ(scene.ui.Raycast({380, 50})->name(), "collider");
  child.gameObject().SetActive(false);
  EXPECT_EQ(scene.ui.Raycast({10, 10})->name(), "back");

  // A canvas with a higher sort order lies above.
  auto& popup = scene.engine.CreateObject("Popup");
  popup.AddComponent<Platform::Canvas>().sortOrder = 5;
  scene.Panel("dim", {0, 0}, {1080, 1920}, &popup);
  EXPECT_EQ(scene.ui.Raycast({150, 150})->name(), "dim");
}

// In a window an unchanged frame is neither drawn nor presented; any change
// to what the calls would draw, or an output that lost its picture, draws
// again. A drawn frame asks for the next one, an unchanged one lets the loop
// sleep.
TEST(UiSystemTest, UnchangedFramesAreNotDrawnAgain) {
  UiScene scene;
  auto& panel = Fill(scene, "panel", 1, {0, 0}, {100, 100});
  auto& label = scene.Box("label", {0, 200}, {400, 60}).AddComponent<Platform::Label>();
  label.SetText("Mods");
  scene.ui.SetSkipUnchangedFrames(true);
  auto settle = [&] { scene.Frames(2); };

  struct Case {
    const char* what;
    std::function<void()> change;
    bool redraw;
  };
  const std::vector<Case> cases = {
      {"nothing", [] {}, false},
      {"a colour", [&] { panel.color.g = 0.5f; }, true},
      {"a position", [&] { panel.rectTransform()->anchoredPosition.x += 1; }, true},
      {"a text", [&] { label.SetText("Mods!"); }, true},
      {"a hidden object", [&] { panel.gameObject().SetActive(false); }, true},
      {"a shown object", [&] { panel.gameObject().SetActive(true); }, true},
      {"the output's size", [&] { scene.device.SetOutputSize(540, 960); }, true},
      {"a lost picture", [&] { scene.engine.InvalidateFrame(); }, true},
  };
  settle();
  for (const Case& c : cases) {
    settle();
    const int before = scene.device.FrameCount();
    c.change();
    scene.Frame();
    EXPECT_EQ(scene.device.FrameCount() - before, c.redraw ? 1 : 0) << c.what;
    EXPECT_EQ(scene.engine.SecondsUntilNextFrame() == 0, c.redraw) << c.what;
  }

  // A screenshot draws whatever the output holds.
  const int before = scene.device.FrameCount();
  scene.engine.RenderNow();
  EXPECT_EQ(scene.device.FrameCount(), before + 1);
}

// A minimised window draws nothing however its content changes (a spinner
// turning, say); shown again it draws once, what it shows then.
TEST(UiSystemTest, AHiddenOutputDrawsNothingAndDrawsOnceWhenShownAgain) {
  UiScene scene;
  auto& panel = Fill(scene, "panel", 1, {0, 0}, {100, 100});
  scene.ui.SetSkipUnchangedFrames(true);
  scene.Frames(2);
  scene.ui.SetOutputHidden(true);
  const int before = scene.device.FrameCount();
  for (int i = 0; i < 10; ++i) {
    panel.rectTransform()->anchoredPosition.x += 1;
    scene.Frame();
  }
  EXPECT_EQ(scene.device.FrameCount(), before);
  scene.ui.SetOutputHidden(false);
  EXPECT_EQ(scene.engine.SecondsUntilNextFrame(), 0.0);
  scene.Frames(3);
  EXPECT_EQ(scene.device.FrameCount(), before + 1);
}

TEST(UiSystemTest, NothingIsDrawnWithoutARenderDevice) {
  Platform::Engine engine;
  UiSystem ui(engine);
  EXPECT_EQ(UiSystem::Of(engine), &ui);
  engine.CreateObject("c").AddComponent<Platform::Canvas>();
  engine.RunFrame(0.016f);  // must not crash
  EXPECT_EQ(ui.Scale(), 1);
  engine.Shutdown();
}

TEST(UiSystemTest, TheSystemIsFoundThroughItsEngineUntilItGoes) {
  Platform::Engine engine;
  {
    UiSystem ui(engine);
    EXPECT_EQ(UiSystem::Of(engine), &ui);
    Platform::Engine other;
    EXPECT_EQ(UiSystem::Of(other), nullptr) << "another engine has a system of its own or none";
    UiSystem otherUi(other);
    EXPECT_EQ(UiSystem::Of(other), &otherUi);
    EXPECT_EQ(UiSystem::Of(engine), &ui);
    other.Shutdown();
  }
  EXPECT_EQ(UiSystem::Of(engine), nullptr);
  // Components that look for it now find none and carry on.
  auto& o = engine.CreateObject("c");
  o.AddComponent<Platform::Canvas>();
  o.AddComponent<Platform::ContentSizeFitter>();
  engine.RunFrame(0.016f);
  engine.Shutdown();
}

}  // namespace
