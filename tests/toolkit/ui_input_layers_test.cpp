// Input reaches only what is on top: the back key goes to the topmost layer
// alone, and presses right after a screen change are held back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "toolkit/ui.h"
#include "toolkit/ui_test_scene.h"

namespace {

using Platform::BackKeyButton;
using Platform::GameObject;
using TestSupport::UiScene;

// A layer that notes each back key it gets.
struct NotingLayer : Platform::Component, Platform::BackKeyHandler {
  std::vector<std::string>* got = nullptr;
  void OnBackKey() override { got->push_back(gameObject().name()); }
};

void PressBack(UiScene& scene) {
  scene.engine.input().PushKeyDown(Platform::Key::Escape);
  scene.Frame();
}

TEST(UiInputLayers, TheBackKeyGoesToTheTopmostActiveLayerAlone) {
  UiScene scene;
  std::vector<std::string> got;
  auto layer = [&](GameObject& object) -> GameObject& {
    object.AddComponent<NotingLayer>().got = &got;
    return object;
  };
  // Under the canvas, in hierarchy order: screen, then popup with a card
  // inside; a second canvas drawn above; a plain object under no canvas.
  auto& screen = layer(scene.Box("screen", {0, 0}, {100, 100}));
  auto& popup = layer(scene.Box("popup", {0, 0}, {100, 100}));
  auto& card = layer(scene.Box("card", {0, 0}, {50, 50}, &popup));
  auto& overlayObject = scene.engine.CreateObject("overlayCanvas");
  overlayObject.AddComponent<Platform::Canvas>().sortOrder = 10;
  auto& overlay = layer(overlayObject.CreateChild("overlay"));
  auto& loose = layer(scene.engine.CreateObject("loose"));
  // A canvas registered first but drawn lowest, below the main one.
  auto& lowObject = scene.engine.CreateObject("lowCanvas");
  lowObject.AddComponent<Platform::Canvas>().sortOrder = -5;
  layer(lowObject.CreateChild("low"));

  struct Step {
    GameObject* hide;  // deactivated before the press; null: none
    std::string expected;
  };
  const std::vector<Step> steps = {
      {nullptr, "overlay"},                     // the highest canvas wins
      {&overlay, "card"},                       // then children above their parent
      {&card, "popup"},                         // then later siblings above earlier ones
      {&popup, "screen"},    {&screen, "low"},  // a lower canvas still lies above loose objects
      {&lowObject, "loose"}, {&loose, ""},      // no layer left: nobody gets the key
  };
  for (const Step& step : steps) {
    if (step.hide) step.hide->SetActive(false);
    got.clear();
    PressBack(scene);
    EXPECT_EQ(got, step.expected.empty() ? std::vector<std::string>{}
                                         : std::vector<std::string>{step.expected})
        << "expected " << step.expected;
  }
}

TEST(UiInputLayers, EveryHandlerOfTheTopLayerGetsTheKeyOnce) {
  UiScene scene;
  std::vector<std::string> got;
  auto& popup = scene.Box("popup", {0, 0}, {100, 100});
  popup.AddComponent<NotingLayer>().got = &got;
  popup.AddComponent<NotingLayer>().got = &got;
  scene.Frame();
  PressBack(scene);
  EXPECT_EQ(got, (std::vector<std::string>{"popup", "popup"}));
  got.clear();
  scene.Frame();
  EXPECT_TRUE(got.empty()) << "the key counts for the frame it went down in";
}

TEST(UiInputLayers, BackKeyButtonPressesItsShownButtonAndOtherwiseSwallowsTheKey) {
  struct Case {
    const char* name;
    bool buttonShown;
    bool interactable;
    int clicks;
  } cases[] = {
      {"shown", true, true, 1},
      {"hidden", false, true, 0},
      {"not interactable", true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UiScene scene;
    std::vector<std::string> beneath;
    scene.Box("screen", {0, 0}, {100, 100}).AddComponent<NotingLayer>().got = &beneath;
    auto& overlay = scene.Box("overlay", {0, 0}, {1080, 1920});
    auto& closeObject = scene.Box("closeButton", {0, 0}, {100, 100}, &overlay);
    auto& close = closeObject.AddComponent<Platform::Button>();
    int clicks = 0;
    close.onClick.AddListener([&] { ++clicks; });
    close.SetInteractable(c.interactable);
    closeObject.SetActive(c.buttonShown);
    overlay.AddComponent<BackKeyButton>().button = &close;
    scene.Frame();

    PressBack(scene);
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_TRUE(beneath.empty()) << "the layer beneath never hears the key";
  }
}

// A tap at a point, pressed and released within one frame.
struct TapTarget {
  explicit TapTarget(UiScene& scene) {
    auto& object = scene.Box("button", {0, 0}, {200, 200});
    object.AddComponent<Platform::Image>();
    object.AddComponent<Platform::Button>().onClick.AddListener([this] { ++clicks; });
  }
  int clicks = 0;
};

TEST(UiInputLayers, PressesRightAfterALayerAppearsOrGoesAreHeldBack) {
  UiScene scene;
  TapTarget target(scene);
  scene.Frames(30);  // the canvas has long been there
  scene.Tap({100, 100});
  ASSERT_EQ(target.clicks, 1) << "no hold without a screen change";

  auto& layerObject = scene.Box("layer", {500, 500}, {10, 10});
  layerObject.SetActive(false);
  layerObject.AddComponent<BackKeyButton>();
  for (bool appear : {true, false}) {
    SCOPED_TRACE(appear ? "appears" : "goes");
    layerObject.SetActive(appear);
    const int before = target.clicks;
    scene.Tap({100, 100});
    EXPECT_EQ(target.clicks, before) << "pressed in the frame of the change";
    scene.Frames(15);  // 0.27 s in all
    scene.Tap({100, 100});
    EXPECT_EQ(target.clicks, before) << "still within the hold";
    scene.Frames(2);
    scene.Tap({100, 100});
    EXPECT_EQ(target.clicks, before + 1) << "after the hold a tap is a tap";
  }
}

TEST(UiInputLayers, AChangeInsideAClickHoldsTheRestOfTheFramesPresses) {
  UiScene scene;
  TapTarget target(scene);
  auto& layerObject = scene.Box("layer", {500, 500}, {10, 10});
  layerObject.SetActive(false);
  layerObject.AddComponent<BackKeyButton>();
  scene.Frames(30);
  // The first tap's click opens a layer; the second tap, in the same batch
  // of events, was meant for the screen as it was.
  int opened = 0;
  scene.canvasObject->FindDescendant("button")
      ->GetComponent<Platform::Button>()
      ->onClick.AddListener([&] {
        ++opened;
        layerObject.SetActive(true);
      });
  scene.Down({100, 100});
  scene.Up({100, 100});
  scene.Down({100, 100});
  scene.Up({100, 100});
  scene.Frame();
  EXPECT_EQ(target.clicks, 1);
  EXPECT_EQ(opened, 1);
}

}  // namespace

// An arrow moves the focus to the nearest control ahead, where being off to
// the side counts twice as much as distance straight ahead: a control far
// ahead in line beats a nearer one off at a diagonal.
TEST(UiInputLayers, AnArrowPrefersTheControlInLineOverANearerDiagonalOne) {
  struct Case {
    const char* name;
    Platform::Key key;
    const char* expected;
  };
  // The focus starts on "start" at the middle; canvas y grows upwards.
  // "inLine" is 300 ahead to the right; "diagonal" 100 right and 120 up
  // (score 100 + 2 * 120 = 340 against 300); "above" 200 straight up.
  const Case cases[] = {
      {"right: in line beats diagonal", Platform::Key::Right, "inLine"},
      {"up: straight up beats diagonal", Platform::Key::Up, "above"},
      {"left: nothing that way keeps the focus", Platform::Key::Left, "start"},
  };
  for (const Case& c : cases) {
    UiScene scene;
    auto button = [&](const char* name, Platform::Vector2 at) -> Platform::Button& {
      auto& object = scene.Box(name, at, {60, 60});
      object.AddComponent<Platform::Image>();
      return object.AddComponent<Platform::Button>();
    };
    auto& start = button("start", {500, 900});
    button("inLine", {800, 900});
    button("diagonal", {600, 1020});
    button("above", {500, 1100});
    scene.Frame();
    scene.ui.SetFocus(&start);
    scene.engine.input().PushKeyDown(c.key);
    scene.Frame();
    ASSERT_NE(scene.ui.Focused(), nullptr) << c.name;
    EXPECT_EQ(scene.ui.Focused()->gameObject().name(), c.expected) << c.name;
  }
}
