#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/ui.h"
#include "toolkit/ui_test_scene.h"

namespace {

using Platform::Button;
using Platform::Color;
using Platform::GameObject;
using Platform::Image;
using Platform::Toggle;
using Platform::ToggleGroup;
using Platform::Vector2;
using TestSupport::UiScene;

struct ButtonFixture {
  explicit ButtonFixture(UiScene& scene, Vector2 pos = {100, 100}, GameObject* parent = nullptr,
                         Vector2 anchor = {0, 0})
      : image(scene.Box("button", pos, {200, 120}, parent, anchor).AddComponent<Image>()),
        button(image.gameObject().AddComponent<Button>()) {
    button.onClick.AddListener([this] { ++clicks; });
  }
  Image& image;
  Button& button;
  int clicks = 0;
};

TEST(UiControlsTest, ATapOnAButtonClicksItOnce) {
  UiScene scene;
  ButtonFixture b(scene);
  scene.Tap({150, 150});
  EXPECT_EQ(b.clicks, 1);
  scene.Tap({400, 400});
  EXPECT_EQ(b.clicks, 1);
  // A tap on a child graphic bubbles up to the button.
  scene.Panel("icon", {10, 10}, {50, 50}, &b.image.gameObject()).raycastTarget = true;
  scene.Tap({120, 120});
  EXPECT_EQ(b.clicks, 2);
}

TEST(UiControlsTest, PointerSequencesClickOnlyWhenReleasedOverThePressedButton) {
  struct Case {
    const char* name;
    std::vector<std::pair<Platform::PointerEventType, Vector2>> events;
    int clicks;
  };
  using T = Platform::PointerEventType;
  const std::vector<Case> cases = {
      {"small wobble still clicks",
       {{T::Down, {150, 150}}, {T::Move, {155, 152}}, {T::Up, {155, 152}}},
       1},
      {"leaving and coming back clicks",
       {{T::Down, {150, 150}}, {T::Move, {150, 400}}, {T::Move, {150, 150}}, {T::Up, {150, 150}}},
       1},
      {"released elsewhere does not click",
       {{T::Down, {150, 150}}, {T::Move, {500, 500}}, {T::Up, {500, 500}}},
       0},
      {"pressed elsewhere, released on it",
       {{T::Down, {500, 500}}, {T::Move, {150, 150}}, {T::Up, {150, 150}}},
       0},
      {"release without press", {{T::Up, {150, 150}}}, 0},
      {"second press replaces the first",
       {{T::Down, {500, 500}}, {T::Down, {150, 150}}, {T::Up, {150, 150}}},
       1},
  };
  for (const Case& c : cases) {
    UiScene scene;
    ButtonFixture b(scene);
    for (const auto& [type, point] : c.events) {
      scene.Push(type, point);
      scene.Frame();
    }
    EXPECT_EQ(b.clicks, c.clicks) << c.name;
    EXPECT_FALSE(b.button.pressed()) << c.name;
  }
}

TEST(UiControlsTest, ADragThatStartsOnAButtonInAScrollViewScrollsAndDoesNotClick) {
  UiScene scene;
  auto& viewObject = scene.Box("view", {0, 0}, {1080, 1000});
  viewObject.AddComponent<Image>().color = Color{0, 0, 0, 0};
  auto& scroll = viewObject.AddComponent<Platform::ScrollRect>();
  auto& content = scene.Box("content", {0, 0}, {1080, 3000}, &viewObject, {0, 1}, {0, 1});
  scroll.content = content.GetComponent<Platform::RectTransform>();
  ButtonFixture b(scene, {100, -300}, &content, {0, 1});  // world y 700..820

  scene.Down({150, 750});
  scene.Frame();
  EXPECT_TRUE(b.button.pressed());
  scene.Move({150, 800});  // 50 units: a drag
  scene.Frame();
  EXPECT_FALSE(b.button.pressed());
  EXPECT_TRUE(scroll.IsDragging());
  scene.Up({150, 800});
  scene.Frame();
  EXPECT_EQ(b.clicks, 0);
  EXPECT_FALSE(scroll.IsDragging());
  EXPECT_GT(content.GetComponent<Platform::RectTransform>()->anchoredPosition.y, 40);
}

// A handler destroyed during its gesture (its memory gone with the frame)
// gets no further call, and the gesture ends quietly.
TEST(UiControlsTest, AHandlerThatGoesAwayDuringItsGestureIsLeftAlone) {
  for (bool dragging : {false, true}) {
    SCOPED_TRACE(dragging ? "while dragging" : "while pressed");
    UiScene scene;
    auto& view = scene.Box("view", {0, 0}, {1080, 1000});
    view.AddComponent<Image>().color = Color{0, 0, 0, 0};
    auto& scroll = view.AddComponent<Platform::ScrollRect>();
    scroll.content = scene.Box("content", {0, 0}, {1080, 3000}, &view, {0, 1}, {0, 1})
                         .GetComponent<Platform::RectTransform>();
    ButtonFixture b(scene, {100, 100}, &view);
    scene.Frame();
    scene.Down({150, 150});
    scene.Frame();
    if (dragging) {
      scene.Move({150, 300});
      scene.Frame();
      ASSERT_TRUE(scroll.IsDragging());
    }
    scene.engine.Destroy(view);
    scene.Frames(2);  // freed at the end of the frame
    scene.Move({150, 400});
    scene.Up({150, 400});
    scene.Frames(2);
    EXPECT_EQ(b.clicks, 0);
    // The next gesture works on what is there now.
    ButtonFixture other(scene, {500, 500});
    scene.Tap({550, 550});
    EXPECT_EQ(other.clicks, 1);
  }
}

TEST(UiControlsTest, InteractableAndPressedStatesTintTheTargetGraphic) {
  UiScene scene;
  ButtonFixture b(scene);
  const auto& colors = b.button.colors;
  scene.Frame();
  EXPECT_EQ(b.image.tint, colors.normal);

  scene.Down({150, 150});
  scene.Frame();
  EXPECT_TRUE(b.button.pressed());
  EXPECT_EQ(b.image.tint, colors.pressed);
  scene.Up({150, 150});
  scene.Frame();
  EXPECT_EQ(b.image.tint, colors.normal);

  b.button.SetInteractable(false);
  EXPECT_EQ(b.image.tint, colors.disabled);
  scene.Tap({150, 150});
  EXPECT_EQ(b.clicks, 1);  // only the first tap above
  EXPECT_FALSE(b.button.pressed());
  b.button.Click();
  EXPECT_EQ(b.clicks, 1);

  b.button.SetInteractable(true);
  EXPECT_EQ(b.image.tint, colors.normal);
  b.button.Click();
  EXPECT_EQ(b.clicks, 2);

  // A separate target graphic takes the tint instead.
  auto& frame = scene.Panel("frame", {0, 0}, {10, 10}, &b.image.gameObject());
  b.button.targetGraphic = &frame;
  b.button.SetInteractable(false);
  EXPECT_EQ(frame.tint, colors.disabled);

  // Inactive buttons neither click by code nor by tap.
  b.button.SetInteractable(true);
  b.image.gameObject().SetActive(false);
  b.button.Click();
  scene.Tap({150, 150});
  EXPECT_EQ(b.clicks, 2);
}

TEST(UiControlsTest, RemoveAllListenersKeepsTheListenersTheSceneBound) {
  UiScene scene;
  ButtonFixture b(scene);
  int persistent = 0;
  b.button.onClick.AddPersistentListener([&] { ++persistent; });
  int runtime = 0;
  b.button.onClick.AddListener([&] { ++runtime; });
  EXPECT_EQ(b.button.onClick.RuntimeListenerCount(), 2u);
  b.button.onClick.RemoveAllListeners();
  EXPECT_EQ(b.button.onClick.RuntimeListenerCount(), 0u);
  scene.Tap({150, 150});
  EXPECT_EQ(persistent, 1);
  EXPECT_EQ(runtime, 0);
  EXPECT_EQ(b.clicks, 0);
}

TEST(UiControlsTest, APopupsDimBackgroundBlocksTheButtonBeneath) {
  UiScene scene;
  ButtonFixture b(scene);
  auto& popup = scene.engine.CreateObject("Popup");
  popup.AddComponent<Platform::Canvas>().sortOrder = 1;
  auto& dim = scene.Panel("dim", {0, 0}, {1080, 1920}, &popup);
  dim.color = Color{0, 0, 0, 0.6f};
  scene.Tap({150, 150});
  EXPECT_EQ(b.clicks, 0);
  popup.SetActive(false);
  scene.Tap({150, 150});
  EXPECT_EQ(b.clicks, 1);

  // So does an enabled box collider, until it is switched off.
  auto& blocker = scene.Box("blocker", {0, 0}, {1080, 1920});
  auto& collider = blocker.AddComponent<Platform::BoxCollider>();
  collider.size = {1080, 1920, 1};
  scene.Tap({150, 150});
  EXPECT_EQ(b.clicks, 1);
  collider.SetEnabled(false);
  scene.Tap({150, 150});
  EXPECT_EQ(b.clicks, 2);
}

TEST(UiControlsTest, AnExceptionInAClickListenerIsLoggedAndInputGoesOn) {
  UiScene scene;
  ButtonFixture b(scene);
  b.button.onClick.AddPersistentListener([] { throw std::out_of_range("index"); });
  scene.Tap({150, 150});
  scene.Tap({150, 150});
  EXPECT_EQ(b.clicks, 0);  // the runtime listener comes after the throwing one
  scene.Frame();
}

// ---- Toggles ----

struct ToggleFixture {
  ToggleFixture(UiScene& scene, const std::string& name, float x)
      : background(scene.Panel(name, {x, 1000}, {100, 100})),
        toggle(background.gameObject().AddComponent<Toggle>()),
        check(scene.Panel(name + "-check", {10, 10}, {80, 80}, &background.gameObject())) {
    check.raycastTarget = false;
    toggle.checkmark = &check;
    toggle.onValueChanged.AddListener([this](bool on) { changes.push_back(on); });
  }
  Image& background;
  Toggle& toggle;
  Image& check;
  std::vector<bool> changes;
};

TEST(UiControlsTest, ToggleRaisesItsEventOnlyOnChangeAndShowsItsCheckmark) {
  UiScene scene;
  scene.engine.BeginSceneLoad();
  ToggleFixture t(scene, "t", 0);
  scene.engine.EndSceneLoad();
  EXPECT_FALSE(t.check.enabled());
  t.toggle.SetIsOn(true);
  t.toggle.SetIsOn(true);
  EXPECT_TRUE(t.check.enabled());
  t.toggle.SetIsOnWithoutNotify(false);
  EXPECT_FALSE(t.check.enabled());
  t.toggle.SetIsOn(false);
  scene.Tap({50, 1050});
  scene.Tap({50, 1050});
  EXPECT_EQ(t.changes, (std::vector<bool>{true, true, false}));
  EXPECT_FALSE(t.toggle.isOn());

  t.toggle.SetInteractable(false);
  scene.Tap({50, 1050});
  EXPECT_FALSE(t.toggle.isOn());
}

TEST(UiControlsTest, AToggleGroupKeepsOneOnAndReportsInRegistrationOrder) {
  UiScene scene;
  scene.engine.BeginSceneLoad();
  auto& group = scene.engine.CreateObject("group").AddComponent<ToggleGroup>();
  ToggleFixture a(scene, "a", 0), b(scene, "b", 200), c(scene, "c", 400);
  scene.engine.EndSceneLoad();
  b.toggle.SetIsOn(true);
  a.changes.clear();
  b.changes.clear();
  c.toggle.SetGroup(&group);
  a.toggle.SetGroup(&group);
  b.toggle.SetGroup(&group);  // joins while on
  EXPECT_EQ(group.ActiveToggles(), (std::vector<Toggle*>{&b.toggle}));

  // Switching one on switches the other off first, then raises its own event.
  std::vector<std::string> order;
  b.toggle.onValueChanged.AddListener([&](bool on) { order.push_back(on ? "b on" : "b off"); });
  a.toggle.onValueChanged.AddListener([&](bool on) {
    order.push_back(on ? "a on" : "a off");
    if (on) {
      EXPECT_EQ(group.ActiveToggles(), (std::vector<Toggle*>{&a.toggle}));
    }
  });
  scene.Tap({50, 1050});
  EXPECT_EQ(order, (std::vector<std::string>{"b off", "a on"}));
  EXPECT_TRUE(a.toggle.isOn());
  EXPECT_FALSE(b.toggle.isOn());

  // Clicking the one that is on keeps it on, with no event.
  a.changes.clear();
  scene.Tap({50, 1050});
  EXPECT_TRUE(a.toggle.isOn());
  EXPECT_TRUE(a.changes.empty());
  a.toggle.SetIsOn(false);
  EXPECT_TRUE(a.toggle.isOn());

  // With allowSwitchOff it may go off.
  group.allowSwitchOff = true;
  scene.Tap({50, 1050});
  EXPECT_FALSE(a.toggle.isOn());
  EXPECT_TRUE(group.ActiveToggles().empty());
  EXPECT_FALSE(group.AnyTogglesOn());

  // Registration order, not on-order.
  group.allowSwitchOff = true;
  c.toggle.SetGroup(nullptr);
  a.toggle.SetIsOn(true);
  c.toggle.SetIsOn(true);
  c.toggle.SetGroup(&group);  // joining on switches a off
  EXPECT_FALSE(a.toggle.isOn());
  EXPECT_EQ(group.toggles(), (std::vector<Toggle*>{&a.toggle, &b.toggle, &c.toggle}));

  // A destroyed toggle leaves its group; a destroyed group frees its toggles.
  scene.engine.Destroy(c.background.gameObject());
  EXPECT_EQ(group.toggles(), (std::vector<Toggle*>{&a.toggle, &b.toggle}));
  scene.engine.Destroy(group.gameObject());
  EXPECT_EQ(a.toggle.group(), nullptr);
  EXPECT_EQ(b.toggle.group(), nullptr);
  scene.Frame();
}

}  // namespace
