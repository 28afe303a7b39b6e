#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "toolkit/ui.h"
#include "toolkit/ui_test_scene.h"

namespace {

using Platform::RectTransform;
using Platform::ScrollRect;
using Platform::Vector2;
using TestSupport::UiScene;

// A 1080 x 1000 view at the bottom of the canvas; the content hangs from its
// top-left corner.
struct ScrollFixture {
  explicit ScrollFixture(UiScene& scene, Vector2 contentSize = {1080, 3000})
      : view(scene.Box("view", {0, 0}, {1080, 1000})),
        scroll(view.AddComponent<ScrollRect>()),
        content(*scene.Box("content", {0, 0}, contentSize, &view, {0, 1}, {0, 1})
                     .GetComponent<RectTransform>()) {
    view.AddComponent<Platform::Image>().color = Platform::Color{0, 0, 0, 0};
    view.AddComponent<Platform::RectMask>();
    scroll.content = &content;
    scroll.onValueChanged.AddListener([this](Vector2 v) { changes.push_back(v); });
    scene.Frame();
  }
  float Y() const { return content.anchoredPosition.y; }

  Platform::GameObject& view;
  ScrollRect& scroll;
  RectTransform& content;
  std::vector<Vector2> changes;
};

TEST(UiScrollTest, NormalizedPositionMapsToTheContentAndIsClamped) {
  struct Case {
    float set;
    float y;  // content offset from its top position
    float get;
  };
  // 2000 units of the content are hidden; 1 is the top.
  const std::vector<Case> cases = {
      {1, 0, 1},    {0, 2000, 0},  {0.5f, 1000, 0.5f}, {0.25f, 1500, 0.25f},
      {1.5f, 0, 1}, {-1, 2000, 0},
  };
  for (const Case& c : cases) {
    UiScene scene;
    ScrollFixture f(scene);
    f.scroll.SetVerticalNormalizedPosition(c.set);
    EXPECT_NEAR(f.Y(), c.y, 1e-2) << c.set;
    EXPECT_NEAR(f.scroll.verticalNormalizedPosition(), c.get, 1e-4) << c.set;
  }

  UiScene scene;
  ScrollFixture wide(scene, {2160, 500});
  wide.scroll.horizontal = true;
  wide.scroll.SetNormalizedPosition({1, 0});
  EXPECT_NEAR(wide.content.anchoredPosition.x, -1080, 1e-2);
  EXPECT_NEAR(wide.scroll.normalizedPosition().x, 1, 1e-4);
  // Shorter than the view: it stays pinned to the top whatever is asked.
  EXPECT_NEAR(wide.content.anchoredPosition.y, 0, 1e-3);
  EXPECT_EQ(wide.scroll.verticalNormalizedPosition(), 1);
}

TEST(UiScrollTest, DraggingMovesTheContentAndBeyondTheEdgeItSpringsBack) {
  UiScene scene;
  ScrollFixture f(scene);
  scene.Down({500, 500});
  scene.Frame();
  scene.Move({500, 700});
  scene.Frame();
  EXPECT_NEAR(f.Y(), 200, 1e-3);  // follows the finger from the press
  // Pulling down past the top: less and less movement.
  scene.Move({500, 200});
  scene.Frame();
  const float over = -f.Y();
  EXPECT_GT(over, 100);
  EXPECT_LT(over, 300);
  EXPECT_NEAR(over, (1 - 1 / (300 * 0.55f / 1000 + 1)) * 1000, 1e-2);
  scene.Up({500, 200});
  scene.Frames(60);
  EXPECT_NEAR(f.Y(), 0, 0.01);
  EXPECT_EQ(f.scroll.velocity().y, 0);
}

TEST(UiScrollTest, AfterAFlingTheVelocityDecaysByTheDecelerationRatePerSecond) {
  for (bool inertia : {true, false}) {
    UiScene scene;
    ScrollFixture f(scene);
    f.scroll.inertia = inertia;
    scene.Drag({500, 200}, {500, 500}, 4);  // 300 up in four frames, released
    const float atRelease = f.Y();
    if (!inertia) {
      scene.Frames(10);
      EXPECT_NEAR(f.Y(), atRelease, 1e-3);
      continue;
    }
    EXPECT_GT(atRelease, 300);  // the release frame already moved on
    const float v0 = f.scroll.velocity().y;
    ASSERT_GT(v0, 1000);
    scene.Frames(60);
    EXPECT_NEAR(f.scroll.velocity().y / v0, 0.135f, 1e-3);
    scene.Frames(300);
    EXPECT_EQ(f.scroll.velocity().y, 0);
    const float rest = f.Y();
    EXPECT_GT(rest, atRelease + 500);
    EXPECT_LE(rest, 2000);
    scene.Frames(5);
    EXPECT_EQ(f.Y(), rest);
  }
}

// The natural direction: turning the wheel up (positive) brings the top of
// the list into view, about three lines of body text per notch.
TEST(UiScrollTest, TheWheelScrollsTowardTheTopWhenTurnedUpWithinBounds) {
  struct Case {
    float start;  // normalized: 1 top, 0 bottom
    float wheel;  // notches, positive up
    float y;      // content offset from its top position
  };
  const std::vector<Case> cases = {
      {1, 1, 0},                        // at the top already
      {1, -1, 150},                     // down one notch
      {1, -2, 300},      {0, 1, 1850},  // up one notch from the bottom
      {0, -1, 2000},                    // at the bottom already
      {0.5f, 0.5f, 925},                // a fine-grained wheel moves a part of a notch
      {0.5f, 0, 1000},
  };
  for (const Case& c : cases) {
    UiScene scene;
    ScrollFixture f(scene);
    f.scroll.SetVerticalNormalizedPosition(c.start);
    scene.Push(Platform::PointerEventType::Wheel, {500, 500}, c.wheel);
    scene.Frame();
    EXPECT_NEAR(f.Y(), c.y, 1e-2) << c.start << " " << c.wheel;
  }

  // A horizontal list: up moves toward its left end.
  UiScene scene;
  ScrollFixture wide(scene, {2160, 500});
  wide.scroll.vertical = false;
  wide.scroll.horizontal = true;
  wide.scroll.SetHorizontalNormalizedPosition(1);
  scene.Push(Platform::PointerEventType::Wheel, {500, 500}, 1);
  scene.Frame();
  EXPECT_NEAR(wide.content.anchoredPosition.x, -1080 + 150, 1e-2);
}

// A press on a list still coasting after a fling stops it where it is; the
// press catches the list and clicks nothing under it. Once the list rests, a
// tap is a tap again.
TEST(UiScrollTest, APressOnACoastingListStopsItWithoutClickingTheEntry) {
  UiScene scene;
  ScrollFixture f(scene);
  // One entry as tall as the content, so the press lands on it wherever the
  // list has coasted to.
  auto& entry = scene.Box("entry", {0, 0}, {1080, 3000}, &f.content.gameObject(), {0, 1}, {0, 1});
  entry.AddComponent<Platform::Image>();
  int clicks = 0;
  entry.AddComponent<Platform::Button>().onClick.AddListener([&] { ++clicks; });
  scene.Frame();

  scene.Drag({500, 200}, {500, 500}, 4);  // a fling upwards
  ASSERT_GT(f.scroll.velocity().y, 1000);
  scene.Tap({500, 500});
  EXPECT_EQ(clicks, 0) << "the press caught the list";
  EXPECT_EQ(f.scroll.velocity().y, 0);
  const float stopped = f.Y();
  scene.Frames(10);
  EXPECT_EQ(f.Y(), stopped) << "it stays where it was caught";

  scene.Tap({500, 500});
  EXPECT_EQ(clicks, 1) << "a list at rest takes the tap as a click";
}

TEST(UiScrollTest, ValueChangedIsRaisedWhenTheContentMovesOnly) {
  UiScene scene;
  ScrollFixture f(scene);
  f.changes.clear();
  scene.Frames(5);
  EXPECT_TRUE(f.changes.empty());
  f.scroll.SetVerticalNormalizedPosition(0.5f);
  ASSERT_EQ(f.changes.size(), 1u);
  EXPECT_NEAR(f.changes[0].y, 0.5f, 1e-4);
  f.scroll.SetVerticalNormalizedPosition(0.5f);
  EXPECT_EQ(f.changes.size(), 1u);
}

TEST(UiScrollTest, ContentThatShrinksOrIsShorterThanTheViewIsPutBackAtOnce) {
  UiScene scene;
  ScrollFixture f(scene);
  f.scroll.SetVerticalNormalizedPosition(0);
  EXPECT_NEAR(f.Y(), 2000, 1e-2);
  f.content.sizeDelta.y = 1500;
  scene.Frame();
  EXPECT_NEAR(f.Y(), 500, 1e-2);
  EXPECT_NEAR(f.scroll.verticalNormalizedPosition(), 0, 1e-4);
  f.content.sizeDelta.y = 400;
  scene.Frame();
  EXPECT_NEAR(f.Y(), 0, 1e-3);

  // Short content dragged down comes back to the top.
  scene.Drag({500, 500}, {500, 300});
  scene.Frames(60);
  EXPECT_NEAR(f.Y(), 0, 0.01);
  EXPECT_EQ(f.scroll.velocity().y, 0);
}

}  // namespace

// A finger held still on the list costs what idle costs: once its velocity
// has settled the view stops asking for frames, and letting go then does not
// fling the content.
TEST(UiScrollTest, AHeldStillDragStopsAskingForFramesAndLetsGoWithoutAFling) {
  UiScene scene;
  ScrollFixture f(scene);
  scene.Down({500, 200});
  scene.Frame();
  for (int i = 1; i <= 5; ++i) {
    scene.Move({500, 200.0f + 40 * i});
    scene.Frame();
  }
  EXPECT_EQ(scene.engine.SecondsUntilNextFrame(), 0.0) << "settling after the move";
  int frames = 0;
  while (scene.engine.SecondsUntilNextFrame() == 0.0 && frames < 600) {
    scene.Frame();
    ++frames;
  }
  EXPECT_LT(frames, 120) << "the view kept asking for frames while the finger rested";
  const float rested = f.Y();
  scene.Up({500, 400});
  scene.Frames(30);
  EXPECT_NEAR(f.Y(), rested, 1.0f);
}
