#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "toolkit/tween.h"
#include "toolkit/ui.h"
#include "toolkit/ui_test_scene.h"

namespace {

using Platform::Ease;
using Platform::LoopType;
using Platform::RectTransform;
using Platform::RotateMode;
using Platform::TweenHandle;
using Platform::UiSystem;
using Platform::Vector3;
using TestSupport::UiScene;

// A busy indicator: one full clockwise turn every 2 s while active.
struct Spinner : Platform::Component {
  RectTransform* circle = nullptr;
  TweenHandle anim;
  void OnEnable() override {
    anim = UiSystem::Of(engine())->tweens().Rotate(
        *circle, {0, 0, -360}, 2, RotateMode::FastBeyond360, Ease::Linear, -1, LoopType::Restart);
  }
  void OnDisable() override { anim.Kill(false); }
};

TEST(UiTweenTest, AnEndlessSpinnerTurnsThroughTheFullAngleAndRestarts) {
  UiScene scene;
  auto& object = scene.Box("preloader", {500, 900}, {120, 120});
  object.SetActive(false);
  auto& spinner = object.AddComponent<Spinner>();
  spinner.circle = object.GetComponent<RectTransform>();
  scene.Frames(3);
  object.SetActive(true);

  scene.Frames(10, 0.1f);
  EXPECT_NEAR(spinner.circle->localEulerAngles.z, -180, 1e-3);
  scene.Frames(15, 0.1f);
  EXPECT_NEAR(spinner.circle->localEulerAngles.z, -90, 1e-3);
  EXPECT_TRUE(spinner.anim.IsActive());
  EXPECT_EQ(scene.engine.SecondsUntilNextFrame(), 0) << "a turning spinner wants frames";

  // Hidden: stopped where it was, not completed.
  object.SetActive(false);
  EXPECT_FALSE(spinner.anim.IsActive());
  scene.Frames(5, 0.1f);
  EXPECT_NEAR(spinner.circle->localEulerAngles.z, -90, 1e-3);
  EXPECT_EQ(scene.ui.tweens().ActiveCount(), 0u);
  EXPECT_EQ(scene.engine.SecondsUntilNextFrame(), std::numeric_limits<double>::infinity());

  // The drawn picture turns clockwise on the device.
  scene.device.SetImageSize("circle.png", 64, 64);
  auto& image = scene.Box("circle", {0, 0}, {64, 64}, &object).AddComponent<Platform::Image>();
  image.sprite = "circle.png";
  object.SetActive(true);
  // Shown again, it turns on from where it stopped towards -360 in 2 s.
  scene.Frames(5, 0.1f);
  const auto images = scene.device.CallsOf(TestSupport::DrawCall::Kind::Image);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_NEAR(spinner.circle->localEulerAngles.z, -90 - 270 * 0.25f, 1e-3);
  EXPECT_NEAR(images[0].rotationDeg, 90 + 270 * 0.25f, 1e-3);
}

TEST(UiTweenTest, RotationModesEasesLoopsAndKills) {
  struct Case {
    const char* name;
    float start, end, duration;
    RotateMode mode;
    Ease ease;
    int loops;
    float elapsed;
    float angle;
    bool active;
  };
  const std::vector<Case> cases = {
      {"beyond 360 half way", 0, -360, 1, RotateMode::FastBeyond360, Ease::Linear, 1, 0.5f, -180,
       true},
      {"fast: -360 is no turn", 0, -360, 1, RotateMode::Fast, Ease::Linear, 1, 0.5f, 0, true},
      {"fast takes the short way", 10, 350, 1, RotateMode::Fast, Ease::Linear, 1, 0.5f, 0, true},
      {"beyond 360 takes the long way", 10, 350, 1, RotateMode::FastBeyond360, Ease::Linear, 1,
       0.5f, 180, true},
      {"out-quad", 0, 100, 1, RotateMode::FastBeyond360, Ease::OutQuad, 1, 0.5f, 75, true},
      {"in-out-quad", 0, 100, 1, RotateMode::FastBeyond360, Ease::InOutQuad, 1, 0.25f, 12.5f, true},
      {"a single run ends on its end", 0, -90, 1, RotateMode::FastBeyond360, Ease::Linear, 1, 1.5f,
       -90, false},
      {"second of two loops", 0, -90, 1, RotateMode::FastBeyond360, Ease::Linear, 2, 1.5f, -45,
       true},
      {"two loops done", 0, -90, 1, RotateMode::FastBeyond360, Ease::Linear, 2, 2.5f, -90, false},
  };
  for (const Case& c : cases) {
    Platform::Engine engine;
    auto& rt = engine.CreateObject("r").AddComponent<RectTransform>();
    rt.localEulerAngles.z = c.start;
    Platform::TweenRunner runner;
    TweenHandle h = runner.Rotate(rt, {0, 0, c.end}, c.duration, c.mode, c.ease, c.loops);
    for (float t = 0; t < c.elapsed - 1e-4f; t += 0.05f) runner.Step(0.05f);
    EXPECT_NEAR(rt.localEulerAngles.z, c.angle, 1e-2) << c.name;
    EXPECT_EQ(h.IsActive(), c.active) << c.name;
  }

  Platform::Engine engine;
  auto& rt = engine.CreateObject("r").AddComponent<RectTransform>();
  Platform::TweenRunner runner;
  TweenHandle completed =
      runner.Rotate(rt, {0, 0, -270}, 4, RotateMode::FastBeyond360, Ease::Linear);
  runner.Step(1);
  completed.Kill(true);
  EXPECT_NEAR(rt.localEulerAngles.z, -270, 1e-3);
  completed.Kill(true);  // twice is fine
  TweenHandle empty;
  empty.Kill();
  EXPECT_FALSE(empty.IsActive());
}

TEST(UiTweenTest, ATweenMadeDuringAFrameStartsCountingOnTheNext) {
  struct Starter : Platform::Component {
    RectTransform* target = nullptr;
    bool started = false;
    void Update() override {
      if (started) return;
      started = true;
      UiSystem::Of(engine())->tweens().Rotate(*target, {0, 0, 100}, 1, RotateMode::FastBeyond360,
                                              Ease::Linear);
    }
  };
  UiScene scene;
  auto& object = scene.Box("o", {0, 0}, {10, 10});
  object.AddComponent<Starter>().target = object.GetComponent<RectTransform>();
  scene.Frame(0.1f);  // Start, then Update makes the tween
  EXPECT_EQ(object.GetComponent<RectTransform>()->localEulerAngles.z, 0);
  scene.Frame(0.1f);
  EXPECT_NEAR(object.GetComponent<RectTransform>()->localEulerAngles.z, 10, 1e-3);
}

TEST(UiTweenTest, DestroyingTheTargetEndsItsTweens) {
  UiScene scene;
  auto& object = scene.Box("o", {0, 0}, {10, 10});
  TweenHandle h = scene.ui.tweens().Rotate(*object.GetComponent<RectTransform>(), {0, 0, 90}, 1,
                                           RotateMode::Fast, Ease::Linear, -1);
  scene.Frame();
  scene.engine.Destroy(object);
  EXPECT_FALSE(h.IsActive());
  scene.Frames(3);
  h.Kill(true);  // the target is gone: nothing to complete
  EXPECT_EQ(scene.ui.tweens().ActiveCount(), 0u);
}

}  // namespace
