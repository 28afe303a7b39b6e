#include <gtest/gtest.h>

#include "ads/box_collider_size_fitter.h"
#include "ads/native_preloader.h"
#include "engine/engine.h"
#include "toolkit/tween.h"
#include "toolkit/ui.h"

namespace {

using Template_28::Ads::BoxColliderSizeFitter;
using Template_28::Ads::NativePreloader;

TEST(BoxColliderSizeFitterTest, SizesTheColliderToItsRectangleKeepingDepth) {
  Platform::Engine engine;
  engine.BeginSceneLoad();
  auto& object = engine.CreateObject("item");
  object.AddComponent<Platform::RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {300, 120});
  auto& collider = object.AddComponent<Platform::BoxCollider>();
  collider.size = {1, 1, 7};
  object.AddComponent<BoxColliderSizeFitter>();
  engine.EndSceneLoad();
  EXPECT_EQ(collider.size, (Platform::Vector3{300, 120, 7}));
  engine.Shutdown();
}

// The cover's collider as the shipped card has it: stretched over a card whose
// size only the layout pass sets, and sets again when the card grows.
TEST(BoxColliderSizeFitterTest, FollowsTheRectangleTheLayoutPassGivesAndEveryChangeOfIt) {
  Platform::Engine engine;
  engine.SetRenderEveryFrame(false);
  Platform::UiSystem ui(engine);
  engine.BeginSceneLoad();
  auto& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Platform::RectTransform>();
  canvas.AddComponent<Platform::Canvas>();
  auto& column = canvas.CreateChild("column");
  column.AddComponent<Platform::RectTransform>().Place({0.5f, 0.5f}, {0, 0}, {984, 1000});
  column.AddComponent<Platform::VerticalLayoutGroup>();
  auto& card = column.CreateChild("card");
  card.AddComponent<Platform::RectTransform>().sizeDelta = {0, 0};
  auto& height = card.AddComponent<Platform::LayoutElement>();
  height.preferredHeight = 276;
  auto& collider = card.AddComponent<Platform::BoxCollider>();
  collider.size = {1, 1, 5};
  card.AddComponent<BoxColliderSizeFitter>();
  engine.EndSceneLoad();
  EXPECT_EQ(collider.size, (Platform::Vector3{0, 0, 5})) << "before layout the card has no size";

  engine.RunFrame(0.1f);
  EXPECT_EQ(collider.size, (Platform::Vector3{984, 276, 5}));
  height.preferredHeight = 836;
  engine.RunFrame(0.1f);
  EXPECT_EQ(collider.size, (Platform::Vector3{984, 836, 5}));

  card.SetActive(false);
  height.preferredHeight = 300;
  card.SetActive(true);
  engine.RunFrame(0.1f);
  EXPECT_EQ(collider.size, (Platform::Vector3{984, 300, 5})) << "again once shown";
  engine.Shutdown();
}

TEST(NativePreloaderTest, TurnsOnceClockwiseEveryTwoSecondsWhileShownAndStopsWhenHidden) {
  Platform::Engine engine;
  engine.SetRenderEveryFrame(false);
  Platform::UiSystem ui(engine);
  auto& canvas = engine.CreateObject("Canvas");
  canvas.AddComponent<Platform::Canvas>();
  auto& spinner = canvas.CreateChild("spinner");
  auto& circle = spinner.AddComponent<Platform::RectTransform>();
  spinner.SetActive(false);
  spinner.AddComponent<NativePreloader>().loadingCircle = &circle;
  engine.RunFrame(0.25f);

  spinner.SetActive(true);
  EXPECT_EQ(ui.tweens().ActiveCount(), 1u);
  engine.RunFrame(0.5f);
  EXPECT_FLOAT_EQ(circle.localEulerAngles.z, -90);
  engine.RunFrame(0.5f);
  EXPECT_FLOAT_EQ(circle.localEulerAngles.z, -180);
  engine.RunFrame(1.0f);
  engine.RunFrame(0.5f);
  EXPECT_FLOAT_EQ(circle.localEulerAngles.z, -90) << "each loop starts again from 0";

  spinner.SetActive(false);
  EXPECT_EQ(ui.tweens().ActiveCount(), 0u);
  engine.RunFrame(0.5f);
  EXPECT_FLOAT_EQ(circle.localEulerAngles.z, -90) << "killed where it stood";

  // Shown again after stopping mid-turn: upright again, whole turns on.
  spinner.SetActive(true);
  EXPECT_FLOAT_EQ(circle.localEulerAngles.z, 0);
  engine.RunFrame(0.5f);
  EXPECT_FLOAT_EQ(circle.localEulerAngles.z, -90);
  engine.RunFrame(1.0f);
  engine.RunFrame(1.0f);
  EXPECT_FLOAT_EQ(circle.localEulerAngles.z, -90) << "the next loop starts from 0 as well";
  engine.Shutdown();
}

}  // namespace
