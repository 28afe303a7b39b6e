// The controls of the whole app answer the pointer and the keyboard through
// the real input path: hover and the cursor, the disabled look, the focus
// ring's order and reach, Enter and Space, the gallery's place and swipe, and
// the popup dimming over a window wider than the canvas.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scene/theme.h"
#include "support/fake_render_device.h"
#include "support/test_app.h"
#include "toolkit/ui.h"

namespace {

using Platform::CursorShape;
using TestSupport::DrawCall;
using TestSupport::FakeRenderDevice;
using TestSupport::TestApp;

Platform::Button* ButtonAt(TestApp& app, const std::string& path) {
  return app.Get<Platform::Button>(path);
}

Platform::Graphic* Background(Platform::Selectable& control) {
  return control.targetGraphic ? control.targetGraphic : control.GetComponent<Platform::Graphic>();
}

// The description screen of mod 0, with no ad on the way.
void ToDescription(TestApp& app) {
  app.ToMainMenu();
  app.random().Script({0.9f});
  for (const char* step : {"tap MainMenu/modsButton", "wait 0.5",
                           "tap ModSelectScrollViewItem_0/descriptionButton", "wait 0.5"}) {
    ASSERT_EQ(app.Do(step), "") << step;
  }
  ASSERT_TRUE(app.Active("AppDescriptionScreen_0"));
}

// A press and release on the bare background near the top left corner.
void PressTheBackground(TestApp& app) {
  const Platform::PixelBox px = app.ui().CanvasToScreen(Platform::UiRect{30, 1890, 0, 0});
  app.engine().input().PushPointer({Platform::PointerEventType::Down, px.x, px.y});
  app.Frames(1);
  app.engine().input().PushPointer({Platform::PointerEventType::Up, px.x, px.y});
  app.Frames(1);
}

std::string FocusedName(TestApp& app) {
  if (!app.ui().FocusVisible()) return "(none)";
  return app.ui().Focused()->gameObject().name();
}

TEST(Controls, HoverLightensTheControlUnderThePointerAndShowsTheHand) {
  TestApp app;
  app.ToMainMenu();
  auto* privacy = ButtonAt(app, "MainMenu/privacyButton");
  ASSERT_NE(privacy, nullptr);
  EXPECT_EQ(app.ui().Cursor(), CursorShape::Arrow) << "no pointer yet";

  ASSERT_EQ(app.Do("hover MainMenu/privacyButton"), "");
  EXPECT_EQ(app.ui().Hovered(), privacy);
  EXPECT_EQ(app.ui().Cursor(), CursorShape::Hand);
  EXPECT_TRUE(privacy->hovered());
  EXPECT_GT(Background(*privacy)->lighten, 0);

  // Over the logo nothing takes a click: the arrow, and the button is plain.
  ASSERT_EQ(app.Do("hover MainMenu/logo"), "");
  EXPECT_EQ(app.ui().Cursor(), CursorShape::Arrow);
  EXPECT_EQ(app.ui().Hovered(), nullptr);
  EXPECT_FALSE(privacy->hovered());
  EXPECT_EQ(Background(*privacy)->lighten, 0);

  ASSERT_EQ(app.Do("hover MainMenu/modsButton"), "");
  EXPECT_EQ(app.Do("expect-cursor hand"), "");
  ASSERT_EQ(app.Do("hover none"), "");
  EXPECT_EQ(app.Do("expect-cursor arrow"), "");
  EXPECT_EQ(app.ui().Hovered(), nullptr);
}

TEST(Controls, AControlThatCannotBePressedLooksDisabledAndTakesNoHover) {
  TestApp app;
  ToDescription(app);
  auto* prev = ButtonAt(app, "AppDescriptionScreen_0/prevButton");
  auto* next = ButtonAt(app, "AppDescriptionScreen_0/nextButton");
  ASSERT_TRUE(prev && next);
  auto* prevIcon = app.Get<Platform::Image>("AppDescriptionScreen_0/prevButton/icon");
  auto* nextIcon = app.Get<Platform::Image>("AppDescriptionScreen_0/nextButton/icon");
  ASSERT_TRUE(prevIcon && nextIcon);

  // At the first picture there is no way back.
  EXPECT_FALSE(prev->interactable());
  EXPECT_EQ(prev->CurrentState(), Platform::Selectable::State::Disabled);
  EXPECT_EQ(Background(*prev)->tint, prev->colors.disabled);
  EXPECT_LT(prevIcon->DrawColor().a, 0.5f) << "the arrow itself fades";
  EXPECT_FLOAT_EQ(nextIcon->DrawColor().a, 1);

  ASSERT_EQ(app.Do("hover AppDescriptionScreen_0/prevButton"), "");
  EXPECT_EQ(app.ui().Cursor(), CursorShape::Arrow);
  EXPECT_EQ(app.ui().Hovered(), nullptr);
  EXPECT_EQ(Background(*prev)->lighten, 0);

  ASSERT_EQ(app.Do("tap AppDescriptionScreen_0/nextButton"), "");
  EXPECT_TRUE(prev->interactable());
  EXPECT_EQ(Background(*prev)->tint, prev->colors.normal);
  EXPECT_FLOAT_EQ(prevIcon->DrawColor().a, 1);
}

TEST(Controls, TabWalksTheMainMenuInReadingOrderAndShiftTabWalksBack) {
  TestApp app;
  app.ToMainMenu();
  EXPECT_EQ(FocusedName(app), "(none)") << "no ring before a key";

  std::vector<std::string> forward;
  const std::size_t count = app.ui().FocusableControls().size();
  ASSERT_GE(count, 5u);
  for (std::size_t i = 0; i <= count; ++i) {
    ASSERT_EQ(app.Do("key tab"), "");
    forward.push_back(FocusedName(app));
  }
  const std::vector<std::string> top = {"modsButton", "instructionsButton", "privacyButton",
                                        "settingsButton", "soundRow"};
  EXPECT_TRUE(std::equal(top.begin(), top.end(), forward.begin())) << forward[0];
  EXPECT_EQ(forward.back(), "modsButton") << "Tab wraps round";

  ASSERT_EQ(app.Do("key shift-tab"), "");
  EXPECT_EQ(FocusedName(app), forward[count - 1]) << "Shift+Tab from the first is the last";
  ASSERT_EQ(app.Do("key tab"), "");
  EXPECT_EQ(app.Do("expect-focused MainMenu/modsButton"), "");

  // Arrows go to the nearest control that way; none above the first.
  ASSERT_EQ(app.Do("key down"), "");
  EXPECT_EQ(FocusedName(app), "instructionsButton");
  ASSERT_EQ(app.Do("key up"), "");
  ASSERT_EQ(app.Do("key up"), "");
  EXPECT_EQ(FocusedName(app), "modsButton");
}

TEST(Controls, EnterAndSpacePressTheFocusedControl) {
  TestApp app;
  app.ToMainMenu();
  ASSERT_EQ(app.Do("key tab"), "");
  ASSERT_EQ(app.Do("key enter"), "");
  app.Seconds(0.5);
  EXPECT_TRUE(app.Active("ModSelectionScreen"));
  EXPECT_FALSE(app.Active("MainMenu"));
  // The old control went with its screen: the new top layer holds the focus.
  ASSERT_TRUE(app.ui().FocusVisible());
  EXPECT_TRUE(app.ui().Focused()->gameObject().Path().find("ModSelectionScreen") !=
              std::string::npos)
      << app.ui().Focused()->gameObject().Path();

  // Escape is still back.
  ASSERT_EQ(app.Do("key back"), "");
  app.Seconds(0.5);
  EXPECT_TRUE(app.Active("MainMenu"));

  // Space on the sound row switches the sound, as a tap on it does.
  const bool before = app.Get<Platform::Toggle>("MainMenu/soundsToggle")->isOn();
  for (int i = 0; i < 12 && FocusedName(app) != "soundRow"; ++i) ASSERT_EQ(app.Do("key tab"), "");
  ASSERT_EQ(FocusedName(app), "soundRow");
  ASSERT_EQ(app.Do("key space"), "");
  app.Frames(2);
  EXPECT_NE(app.Get<Platform::Toggle>("MainMenu/soundsToggle")->isOn(), before);
}

TEST(Controls, APressOfThePointerHidesTheRingAndTheNextKeyOnlyShowsIt) {
  TestApp app;
  app.ToMainMenu();
  ASSERT_EQ(app.Do("key tab"), "");
  ASSERT_EQ(app.Do("key tab"), "");
  ASSERT_EQ(FocusedName(app), "instructionsButton");
  // A press on the bare background: nothing opens, the ring goes.
  PressTheBackground(app);
  EXPECT_EQ(app.Do("expect-focused none"), "");
  // Enter now shows where it would act instead of acting unseen.
  ASSERT_EQ(app.Do("key enter"), "");
  app.Seconds(0.5);
  EXPECT_TRUE(app.Active("MainMenu"));
  EXPECT_EQ(FocusedName(app), "instructionsButton");
}

TEST(Controls, FocusNeverReachesAControlUnderAPopup) {
  TestApp app;
  ToDescription(app);
  // Focus the install button with the keyboard and press it: the offer
  // popup opens over the description.
  for (int i = 0; i < 20 && FocusedName(app) != "installButton"; ++i) {
    ASSERT_EQ(app.Do("key tab"), "");
  }
  ASSERT_EQ(FocusedName(app), "installButton");
  ASSERT_EQ(app.Do("key enter"), "");
  app.Seconds(0.5);
  ASSERT_TRUE(app.Active("WatchAdScreen"));

  const auto controls = app.ui().FocusableControls();
  ASSERT_FALSE(controls.empty());
  for (auto* control : controls) {
    EXPECT_NE(control->gameObject().Path().find("WatchAdScreen"), std::string::npos)
        << control->gameObject().Path();
  }
  for (std::size_t i = 0; i < controls.size() * 2 + 1; ++i) {
    ASSERT_TRUE(app.ui().FocusVisible());
    EXPECT_NE(app.ui().Focused()->gameObject().Path().find("WatchAdScreen"), std::string::npos)
        << "step " << i << ": " << app.ui().Focused()->gameObject().Path();
    ASSERT_EQ(app.Do(i % 2 ? "key down" : "key tab"), "");
  }
}

TEST(Controls, ScrolledOutListEntriesAreBroughtIntoViewWhenFocused) {
  TestApp app;
  app.ToMainMenu();
  app.random().Script({0.9f});
  ASSERT_EQ(app.Do("tap MainMenu/modsButton"), "");
  app.Seconds(1.5);
  auto* scroll = app.Get<Platform::ScrollRect>("ModSelectionScreen/scrollView");
  ASSERT_NE(scroll, nullptr);
  ASSERT_EQ(app.Do("key shift-tab"), "");  // the last entry, far down the list
  auto* focused = app.ui().Focused();
  ASSERT_NE(focused, nullptr);
  const Platform::UiRect view = scroll->GetComponent<Platform::RectTransform>()->WorldRect();
  const Platform::UiRect r = focused->GetComponent<Platform::RectTransform>()->WorldRect();
  EXPECT_LT(scroll->verticalNormalizedPosition(), 0.5f) << "scrolled toward the end";
  EXPECT_GE(r.y, view.y - 0.5f);
  EXPECT_LE(r.yMax(), view.yMax() + 0.5f);
}

// Tab walks every entry of the list in order, though only the entries in
// view exist at a time: the next one comes into view as the focus reaches it.
TEST(Controls, TabReachesEveryListEntryInOrder) {
  TestApp app;
  app.ToMainMenu();
  app.random().Script({0.9f});
  ASSERT_EQ(app.Do("tap MainMenu/modsButton"), "");
  app.Seconds(1.5);
  const std::string prefix = "ModSelectScrollViewItem_";
  std::vector<int> seen;
  for (int i = 0; i < 60 && (seen.empty() || seen.back() != 11); ++i) {
    ASSERT_EQ(app.Do("key tab"), "");
    app.Seconds(0.1);
    auto* focused = app.ui().Focused();
    ASSERT_NE(focused, nullptr);
    const std::string path = focused->gameObject().Path();
    const auto at = path.find(prefix);
    if (at == std::string::npos) continue;
    const int id = std::stoi(path.substr(at + prefix.size()));
    if (seen.empty() || seen.back() != id) seen.push_back(id);
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

TEST(Controls, TheGalleryShowsItsPlaceAndFollowsASwipe) {
  TestApp app;
  ToDescription(app);
  const std::string text = "AppDescriptionScreen_0/positionText";
  auto* prev = ButtonAt(app, "AppDescriptionScreen_0/prevButton");
  auto* next = ButtonAt(app, "AppDescriptionScreen_0/nextButton");
  EXPECT_EQ(app.Do("expect-text " + text + " \"1 / 4\""), "");

  ASSERT_EQ(app.Do("tap AppDescriptionScreen_0/nextButton"), "");
  EXPECT_EQ(app.Do("expect-text " + text + " \"2 / 4\""), "");

  struct Step {
    const char* drag;
    const char* shown;
  };
  const Step steps[] = {
      {"-300 0", "3 / 4"},  // to the left: the next picture
      {"-30 0", "3 / 4"},   // too short to be a swipe
      {"300 0", "2 / 4"},   // to the right: back one
      {"-300 0", "3 / 4"}, {"-300 0", "4 / 4"}, {"-300 0", "4 / 4"},  // nothing after the last
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.drag);
    ASSERT_EQ(app.Do(std::string("drag AppDescriptionScreen_0/gallery ") + s.drag), "");
    app.Frames(2);
    EXPECT_EQ(app.Do("expect-text " + text + " \"" + s.shown + "\""), "");
  }
  EXPECT_FALSE(next->interactable());
  EXPECT_TRUE(prev->interactable());

  // An upward drag on the gallery scrolls the page and leaves the picture.
  auto* scroll = app.Get<Platform::ScrollRect>("AppDescriptionScreen_0/contentScroll");
  ASSERT_NE(scroll, nullptr);
  const float before = scroll->verticalNormalizedPosition();
  ASSERT_EQ(app.Do("drag AppDescriptionScreen_0/gallery 0 400"), "");
  app.Seconds(0.5);
  EXPECT_LT(scroll->verticalNormalizedPosition(), before);
  EXPECT_EQ(app.Do("expect-text " + text + " \"4 / 4\""), "");
}

TEST(Controls, TheLanguageArrowsAreDisabledAtTheEndsOfTheList) {
  TestApp app;
  app.ToMainMenu();
  ASSERT_EQ(app.Do("tap MainMenu/settingsButton"), "");
  app.Seconds(1);
  auto* prev = ButtonAt(app, "SettingsPage/prevPanelButton");
  auto* next = ButtonAt(app, "SettingsPage/nextPanelButton");
  ASSERT_TRUE(prev && next);
  EXPECT_FALSE(prev->interactable()) << "the first language has none before it";
  EXPECT_TRUE(next->interactable());
  for (int i = 0; i < 10 && next->interactable(); ++i) {
    ASSERT_EQ(app.Do("tap SettingsPage/nextPanelButton"), "");
    app.Seconds(0.6);
  }
  EXPECT_FALSE(next->interactable()) << "the last language has none after it";
  EXPECT_TRUE(prev->interactable());
}

TEST(Controls, PopupDimmingCoversTheWholeOfAWideWindow) {
  FakeRenderDevice wide(1600, 900);
  TestApp::Options options;
  options.render = &wide;
  TestApp app(options);
  app.ToMainMenu();
  app.random().Script({0.9f});
  for (const char* step :
       {"tap MainMenu/modsButton", "wait 0.5", "tap ModSelectScrollViewItem_0/descriptionButton",
        "wait 0.5", "tap AppDescriptionScreen_0/installButton", "wait 0.5"}) {
    ASSERT_EQ(app.Do(step), "") << step;
  }
  ASSERT_TRUE(app.Active("WatchAdScreen"));
  app.engine().RenderNow();
  bool covered = false;
  for (const DrawCall& call : wide.CallsOf(DrawCall::Kind::FillRect)) {
    if (!(call.color == AddonShelf::Theme::kDim)) continue;
    covered = call.box.x <= 0 && call.box.y <= 0 && call.box.x + call.box.width >= 1600 &&
              call.box.y + call.box.height >= 900;
  }
  EXPECT_TRUE(covered) << "the dimmer reaches the window's edges, not only the canvas column";
}

TEST(Controls, TheFocusRingIsDrawnAroundTheFocusedControlInTheAppsGold) {
  FakeRenderDevice device(540, 960);
  TestApp::Options options;
  options.render = &device;
  TestApp app(options);
  app.ToMainMenu();
  auto ringRects = [&] {
    app.engine().RenderNow();
    std::vector<Platform::PixelBox> boxes;
    for (const DrawCall& call : device.CallsOf(DrawCall::Kind::FillRect)) {
      if (call.color == AddonShelf::Theme::kAccent) boxes.push_back(call.box);
    }
    return boxes;
  };
  EXPECT_TRUE(ringRects().empty());
  ASSERT_EQ(app.Do("key tab"), "");
  const auto boxes = ringRects();
  ASSERT_EQ(boxes.size(), 4u) << "four sides on a device without its own outline";
  const Platform::PixelBox button =
      app.ui().CanvasToScreen(app.Get<Platform::RectTransform>("MainMenu/modsButton")->WorldRect());
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (const auto& b : boxes) {
    x0 = std::min(x0, b.x);
    y0 = std::min(y0, b.y);
    x1 = std::max(x1, b.x + b.width);
    y1 = std::max(y1, b.y + b.height);
  }
  EXPECT_LT(x0, button.x);
  EXPECT_LT(y0, button.y);
  EXPECT_GT(x1, button.x + button.width);
  EXPECT_GT(y1, button.y + button.height);
  PressTheBackground(app);
  EXPECT_TRUE(ringRects().empty()) << "a press hides the ring";
}

// The automation's key, hover and focus commands say what they found.
TEST(Controls, TheAutomationsFocusAndCursorCommandsReportWhatTheyFound) {
  TestApp app;
  app.ToMainMenu();
  struct Case {
    const char* command;
    const char* failure;  // a part of the report; empty: passes
  };
  const Case cases[] = {
      {"key jump", "unknown key jump (known: back, tab, shift-tab, enter, space, up, down"},
      {"expect-focused none", ""},
      {"expect-focused MainMenu/modsButton",
       "expected the focus on MainMenu/modsButton, found it on nothing"},
      {"expect-cursor hand", "expected the hand cursor, found the arrow"},
      {"expect-cursor pointy", "expect-cursor takes hand or arrow"},
      {"hover NoSuchThing", "expected an active object at NoSuchThing, found none"},
      {"key tab", ""},
      {"expect-focused MainMenu/privacyButton",
       "expected the focus on MainMenu/privacyButton, found it on \"Canvas/SafeArea/MainMenu/"},
      {"expect-focused none", "expected no focused control, found \"Canvas/SafeArea/MainMenu/"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const std::string report = app.Do(c.command);
    if (*c.failure == 0) {
      EXPECT_EQ(report, "");
    } else {
      EXPECT_NE(report.find(c.failure), std::string::npos) << report;
    }
  }
}

}  // namespace
