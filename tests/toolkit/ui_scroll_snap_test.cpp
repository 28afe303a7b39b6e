#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/ui.h"
#include "toolkit/ui_test_scene.h"

namespace {

using Platform::RectTransform;
using Platform::ScrollSnap;
using Platform::Vector2;
using TestSupport::UiScene;

struct RecordingEffect : Platform::ScrollItemEffect {
  void OnItemUpdated(RectTransform& item, float displacement) override {
    last[&item] = displacement;
  }
  std::map<RectTransform*, float> last;
};

// A 1080-wide view at y 500-1100 with three panels (or more).
struct SnapFixture {
  explicit SnapFixture(UiScene& scene, int panels = 3)
      : view(scene.Box("view", {0, 500}, {1080, 600})),
        snap(view.AddComponent<ScrollSnap>()),
        content(*scene.Box("content", {0, 0}, {10, 10}, &view).GetComponent<RectTransform>()) {
    view.AddComponent<Platform::Image>().color = Platform::Color{0, 0, 0, 0};
    for (int i = 0; i < panels; ++i) {
      auto& panel = scene.Box("panel" + std::to_string(i), {0, 0}, {10, 10}, &content.gameObject());
      panel.AddComponent<Platform::Image>();
      panelRects.push_back(panel.GetComponent<RectTransform>());
    }
    snap.content = &content;
    snap.OnPanelCentered.Add([this](int now, int before) { events.emplace_back(now, before); });
  }
  std::vector<std::pair<int, int>> events;
  Platform::GameObject& view;
  ScrollSnap& snap;
  RectTransform& content;
  std::vector<RectTransform*> panelRects;
};

using Events = std::vector<std::pair<int, int>>;

TEST(UiScrollSnapTest, PanelsAreViewportWideSideBySide) {
  UiScene scene;
  SnapFixture f(scene);
  f.panelRects[2]->gameObject().SetActive(false);  // still a panel
  scene.Frame();
  EXPECT_EQ(f.snap.PanelCount(), 3);
  const auto c = f.content.WorldRect();
  EXPECT_NEAR(c.x, 0, 1e-3);
  EXPECT_NEAR(c.width, 3240, 1e-3);
  for (int i = 0; i < 3; ++i) {
    const auto r = f.panelRects[i]->WorldRect();
    EXPECT_NEAR(r.x, 1080.0f * i, 1e-3) << i;
    EXPECT_NEAR(r.y, 500, 1e-3) << i;
    EXPECT_NEAR(r.width, 1080, 1e-3) << i;
    EXPECT_NEAR(r.height, 600, 1e-3) << i;
  }
}

TEST(UiScrollSnapTest, GoToPanelApproachesOverFramesAndRaisesTheEventOnceOnArrival) {
  UiScene scene;
  SnapFixture f(scene);
  scene.Frame();
  f.snap.GoToPanel(2);
  EXPECT_EQ(f.snap.TargetPanel(), 2);
  scene.Frame(0.1f);
  EXPECT_NEAR(f.snap.Position(), 2 * (1 - std::exp(-12.0f * 0.1f)), 1e-4);
  EXPECT_TRUE(f.snap.IsMoving());
  EXPECT_TRUE(f.events.empty());
  EXPECT_EQ(f.snap.CurrentPanel(), 0);

  int frames = 1;
  while (f.snap.IsMoving() && frames < 200) {
    scene.Frame(0.1f);
    ++frames;
  }
  EXPECT_EQ(f.snap.Position(), 2);
  EXPECT_EQ(f.snap.CurrentPanel(), 2);
  EXPECT_EQ(f.content.anchoredPosition.x, -2160);
  EXPECT_EQ(f.events, (Events{{2, 0}}));
  // Within 0.5 units it snaps: 2 x 1080 x e^(-1.2 n) < 0.5 first at n = 7.
  EXPECT_EQ(frames, 7);
  scene.Frames(10);
  EXPECT_EQ(f.events, (Events{{2, 0}}));
}

TEST(UiScrollSnapTest, TheSamePanelRaisesNothingAndOutOfRangeRequestsClamp) {
  UiScene scene;
  SnapFixture f(scene);
  f.snap.GoToPanel(0);
  scene.Frames(30);
  EXPECT_TRUE(f.events.empty());

  f.snap.GoToPanel(7);
  EXPECT_EQ(f.snap.TargetPanel(), 2);
  scene.Frames(60);
  f.snap.GoToPanel(-3);
  EXPECT_EQ(f.snap.TargetPanel(), 0);
  scene.Frames(60);
  EXPECT_EQ(f.events, (Events{{2, 0}, {0, 2}}));

  // Moving away and back before coming to rest raises nothing.
  f.snap.GoToPanel(1);
  scene.Frame();
  f.snap.GoToPanel(0);
  scene.Frames(60);
  EXPECT_EQ(f.events, (Events{{2, 0}, {0, 2}}));

  SnapFixture empty(scene, 0);
  empty.snap.GoToPanel(1);
  scene.Frames(3);
  EXPECT_TRUE(empty.events.empty());
}

TEST(UiScrollSnapTest, ReleasingADragSnapsToTheNearestPanelOrFlicksOnByOne) {
  struct Case {
    const char* name;
    float distance;  // finger travel to the left
    int steps;
    Events events;
    int rest;
  };
  const std::vector<Case> cases = {
      {"slow, under half way: back", 500, 100, {}, 0},
      {"slow, over half way: next", 700, 100, {{1, 0}}, 1},
      {"fast and short: flicked to the next", 200, 2, {{1, 0}}, 1},
      {"slow, to the right at the first panel: stays", -400, 100, {}, 0},
      {"far: two panels on", 2000, 100, {{2, 0}}, 2},
      {"beyond the last: the last", 5000, 100, {{2, 0}}, 2},
  };
  for (const Case& c : cases) {
    UiScene scene;
    SnapFixture f(scene);
    scene.Frame();
    const Vector2 from{c.distance > 0 ? 1000.0f : 100.0f, 800};
    scene.Drag(from, {from.x - c.distance, 800}, c.steps);
    scene.Frames(60);
    EXPECT_EQ(f.events, c.events) << c.name;
    EXPECT_EQ(f.snap.CurrentPanel(), c.rest) << c.name;
    EXPECT_EQ(f.snap.Position(), static_cast<float>(c.rest)) << c.name;
  }
}

TEST(UiScrollSnapTest, ADraggedContentFollowsTheFingerAndStopsMovingWhenHeld) {
  UiScene scene;
  SnapFixture f(scene);
  scene.Frame();
  scene.Down({900, 800});
  scene.Frame();
  scene.Move({630, 800});
  scene.Frame();
  EXPECT_NEAR(f.snap.Position(), 0.25f, 1e-4);
  EXPECT_TRUE(f.snap.IsMoving());
  // Past the first panel it gives less and less.
  scene.Move({1500, 800});
  scene.Frame();
  EXPECT_LT(f.snap.Position(), 0);
  EXPECT_GT(f.snap.Position(), -0.6f);
  // Switched off mid-drag, it settles on the nearest panel when it comes back.
  f.view.SetActive(false);
  f.view.SetActive(true);
  scene.Up({1500, 800});
  scene.Frames(60);
  EXPECT_EQ(f.snap.Position(), 0);
  EXPECT_TRUE(f.events.empty());
}

TEST(UiScrollSnapTest, PreviousAndNextButtonsMoveByOnePanelWithinRange) {
  UiScene scene;
  scene.engine.BeginSceneLoad();
  SnapFixture f(scene);
  auto& prev =
      scene.Panel("prev", {0, 0}, {100, 100}).gameObject().AddComponent<Platform::Button>();
  auto& next =
      scene.Panel("next", {200, 0}, {100, 100}).gameObject().AddComponent<Platform::Button>();
  f.snap.prevButton = &prev;
  f.snap.nextButton = &next;
  scene.engine.EndSceneLoad();
  EXPECT_EQ(next.onClick.RuntimeListenerCount(), 1u);

  scene.Tap({50, 50});  // previous at the first panel: nothing
  scene.Frames(60);
  scene.Tap({250, 50});
  scene.Frames(60);
  scene.Tap({250, 50});
  scene.Frames(60);
  scene.Tap({250, 50});  // already at the last
  scene.Frames(60);
  scene.Tap({50, 50});
  scene.Frames(60);
  EXPECT_EQ(f.events, (Events{{1, 0}, {2, 1}, {1, 2}}));

  scene.engine.Destroy(f.view);
  EXPECT_EQ(next.onClick.RuntimeListenerCount(), 0u);
  EXPECT_EQ(prev.onClick.RuntimeListenerCount(), 0u);
  scene.Frame();
}

TEST(UiScrollSnapTest, EffectsGetEachPanelsDisplacementEveryFrame) {
  struct Case {
    float effectDistance;
    float position;
    std::vector<float> displacements;
  };
  const std::vector<Case> cases = {
      {1, 1, {-1, 0, 1}},
      {2, 1, {-0.5f, 0, 0.5f}},
      {1, 0, {0, 1, 1}},
      {0.5f, 2, {-1, -1, 0}},
  };
  for (const Case& c : cases) {
    UiScene scene;
    SnapFixture f(scene);
    auto effect = std::make_shared<RecordingEffect>();
    effect->effectDistance = c.effectDistance;
    f.snap.effects.push_back(effect);
    f.snap.GoToPanel(static_cast<int>(c.position));
    scene.Frames(60);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(effect->last[f.panelRects[i]], c.displacements[i], 1e-4)
          << c.effectDistance << " " << c.position << " panel " << i;
    }
  }

  // Half way between two panels, while being dragged.
  UiScene scene;
  SnapFixture f(scene);
  auto effect = std::make_shared<RecordingEffect>();
  f.snap.effects.push_back(effect);
  scene.Frame();
  scene.Down({1000, 800});
  scene.Move({460, 800});
  scene.Frame();
  EXPECT_NEAR(effect->last[f.panelRects[0]], -0.5f, 1e-4);
  EXPECT_NEAR(effect->last[f.panelRects[1]], 0.5f, 1e-4);
  EXPECT_NEAR(effect->last[f.panelRects[2]], 1, 1e-4);
}

}  // namespace
