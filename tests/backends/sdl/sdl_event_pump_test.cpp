#include "backends/sdl/sdl_event_pump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

using Platform::Engine;
using Platform::Key;
using Platform::PointerEvent;
using Platform::PointerEventType;
using Platform::Sdl::SdlEventPump;

SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event Wheel(float amount, int x, int y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = static_cast<Sint32>(amount);
  e.wheel.preciseY = amount;
  e.wheel.direction = direction;
  e.wheel.mouseX = x;
  e.wheel.mouseY = y;
  return e;
}

SDL_Event FingerEvent(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = touch;
  e.tfinger.fingerId = finger;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event KeyDown(SDL_Keycode sym, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = sym;
  e.key.repeat = repeat;
  return e;
}

SDL_Event WindowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

SDL_Event Plain(Uint32 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

struct PauseRecorder : Platform::Component {
  std::vector<bool>* seen = nullptr;
  void OnApplicationPause(bool paused) override { seen->push_back(paused); }
};

class SdlEventPumpTest : public ::testing::Test {
 protected:
  void TearDown() override { engine.Shutdown(); }

  std::vector<PointerEvent> Frame() {
    engine.input().BeginFrame();
    return engine.input().PointerEvents();
  }

  Engine engine;
  SdlEventPump pump{engine};
};

TEST_F(SdlEventPumpTest, PointerInputBecomesEventsInOutputPixels) {
  // A HiDPI window: 100 x 200 window units over 200 x 400 pixels.
  pump.SetGeometry(100, 200, 200, 400);
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<PointerEvent> expected;
  };
  const Case cases[] = {
      {"left press and release",
       {MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), MouseButton(SDL_MOUSEBUTTONUP, 11, 21)},
       {{PointerEventType::Down, 20, 40}, {PointerEventType::Up, 22, 42}}},
      {"motion", {MouseMotion(5, 7)}, {{PointerEventType::Move, 10, 14}}},
      {"other buttons are not the pointer",
       {MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_RIGHT),
        MouseButton(SDL_MOUSEBUTTONUP, 10, 20, SDL_BUTTON_MIDDLE)},
       {}},
      {"mouse echoes of touches are dropped",
       {MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
        MouseMotion(1, 1, SDL_TOUCH_MOUSEID)},
       {}},
      {"wheel away from the user",
       {Wheel(1.5f, 30, 40)},
       {{PointerEventType::Wheel, 60, 80, 1.5f}}},
      {"flipped wheel",
       {Wheel(2, 30, 40, SDL_MOUSEWHEEL_FLIPPED)},
       {{PointerEventType::Wheel, 60, 80, -2}}},
      {"sideways-only wheel", {Wheel(0, 30, 40)}, {}},
      {"first finger: fractions of the output",
       {FingerEvent(SDL_FINGERDOWN, 7, 0.5f, 0.25f), FingerEvent(SDL_FINGERMOTION, 7, 0.5f, 0.5f),
        FingerEvent(SDL_FINGERUP, 7, 0.75f, 0.5f)},
       {{PointerEventType::Down, 100, 100},
        {PointerEventType::Move, 100, 200},
        {PointerEventType::Up, 150, 200},
        {PointerEventType::Leave, 150, 200}}},
      {"a second finger is ignored",
       {FingerEvent(SDL_FINGERDOWN, 1, 0, 0), FingerEvent(SDL_FINGERDOWN, 2, 0.5f, 0.5f),
        FingerEvent(SDL_FINGERMOTION, 2, 0.6f, 0.6f), FingerEvent(SDL_FINGERUP, 2, 0.6f, 0.6f),
        FingerEvent(SDL_FINGERUP, 1, 0, 0)},
       {{PointerEventType::Down, 0, 0},
        {PointerEventType::Up, 0, 0},
        {PointerEventType::Leave, 0, 0}}},
      {"the mouse leaving the window",
       {WindowEvent(SDL_WINDOWEVENT_LEAVE)},
       {{PointerEventType::Leave, 0, 0}}},
      {"touch echoes of the mouse are dropped",
       {FingerEvent(SDL_FINGERDOWN, 3, 0.5f, 0.5f, SDL_MOUSE_TOUCHID)},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const SDL_Event& e : c.events) pump.HandleEvent(e);
    auto got = Frame();
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].type, c.expected[i].type) << i;
      EXPECT_FLOAT_EQ(got[i].x, c.expected[i].x) << i;
      EXPECT_FLOAT_EQ(got[i].y, c.expected[i].y) << i;
      EXPECT_FLOAT_EQ(got[i].wheelY, c.expected[i].wheelY) << i;
    }
  }
}

TEST_F(SdlEventPumpTest, KeysBecomeTheEnginesKeys) {
  struct Case {
    const char* name;
    SDL_Event event;
    std::vector<Platform::KeyPress> expected;
  };
  auto withShift = [](SDL_Event e) {
    e.key.keysym.mod = KMOD_LSHIFT;
    return e;
  };
  const Case cases[] = {
      {"Escape", KeyDown(SDLK_ESCAPE), {{Key::Escape}}},
      {"Android back", KeyDown(SDLK_AC_BACK), {{Key::Escape}}},
      {"held Escape repeating", KeyDown(SDLK_ESCAPE, 1), {}},
      {"Tab", KeyDown(SDLK_TAB), {{Key::Tab}}},
      {"Shift+Tab", withShift(KeyDown(SDLK_TAB)), {{Key::Tab, true}}},
      {"held Tab walks on", KeyDown(SDLK_TAB, 1), {{Key::Tab}}},
      {"held arrow walks on", KeyDown(SDLK_DOWN, 1), {{Key::Down}}},
      {"Enter", KeyDown(SDLK_RETURN), {{Key::Enter}}},
      {"keypad Enter", KeyDown(SDLK_KP_ENTER), {{Key::Enter}}},
      {"held Enter presses once", KeyDown(SDLK_RETURN, 1), {}},
      {"Space", KeyDown(SDLK_SPACE), {{Key::Space}}},
      {"arrows", KeyDown(SDLK_LEFT), {{Key::Left}}},
      {"a key the app does not use", KeyDown(SDLK_a), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pump.HandleEvent(c.event);
    engine.input().BeginFrame();
    EXPECT_EQ(engine.input().KeyPresses(), c.expected);
    const bool escape = !c.expected.empty() && c.expected[0].key == Key::Escape;
    EXPECT_EQ(engine.input().GetKeyDown(Key::Escape), escape);
  }
}

TEST_F(SdlEventPumpTest, OnlyAWindowOutOfSightPausesAndPauseIsNotifiedWhenItChanges) {
  struct Case {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<bool> notified;
  };
  const Case cases[] = {
      {"focus moving to another window is no pause",
       {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED)},
       {}},
      {"minimised and restored",
       {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), WindowEvent(SDL_WINDOWEVENT_MINIMIZED),
        WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), WindowEvent(SDL_WINDOWEVENT_RESTORED),
        WindowEvent(SDL_WINDOWEVENT_RESTORED)},
       {true, false}},
      {"hidden and shown",
       {WindowEvent(SDL_WINDOWEVENT_HIDDEN), WindowEvent(SDL_WINDOWEVENT_SHOWN)},
       {true, false}},
      {"the system's background",
       {Plain(SDL_APP_WILLENTERBACKGROUND), Plain(SDL_APP_DIDENTERFOREGROUND)},
       {true, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<bool> seen;
    Engine own;
    own.CreateObject("Listener").AddComponent<PauseRecorder>().seen = &seen;
    SdlEventPump fresh(own);
    for (const SDL_Event& e : c.events) fresh.HandleEvent(e);
    EXPECT_EQ(seen, c.notified);
    EXPECT_FALSE(fresh.paused());
    EXPECT_FALSE(fresh.quitRequested());
  }
}

TEST_F(SdlEventPumpTest, QuittingOrClosingTheWindowRequestsQuit) {
  for (const SDL_Event& e : {Plain(SDL_QUIT), WindowEvent(SDL_WINDOWEVENT_CLOSE)}) {
    SdlEventPump fresh(engine);
    EXPECT_FALSE(fresh.quitRequested());
    fresh.HandleEvent(e);
    EXPECT_TRUE(fresh.quitRequested());
  }
}

struct InvalidateProbe : Platform::FrameSystem {
  int invalidated = 0;
  void Invalidate() override { ++invalidated; }
};

TEST_F(SdlEventPumpTest, AWindowThatLostItsPictureIsDrawnAgain) {
  struct Case {
    Uint8 event;
    bool redraw;
  };
  const std::vector<Case> cases = {
      {SDL_WINDOWEVENT_EXPOSED, true},       {SDL_WINDOWEVENT_SIZE_CHANGED, true},
      {SDL_WINDOWEVENT_RESTORED, true},      {SDL_WINDOWEVENT_MOVED, false},
      {SDL_WINDOWEVENT_FOCUS_GAINED, false}, {SDL_WINDOWEVENT_ENTER, false},
  };
  InvalidateProbe probe;
  engine.AddSystem(&probe);
  for (const Case& c : cases) {
    probe.invalidated = 0;
    pump.HandleEvent(WindowEvent(c.event));
    EXPECT_EQ(probe.invalidated, c.redraw ? 1 : 0) << "window event " << int{c.event};
  }
  engine.RemoveSystem(&probe);
}

TEST_F(SdlEventPumpTest, PumpHandlesQueuedSdlEvents) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  SDL_Event key = KeyDown(SDLK_AC_BACK);
  SDL_Event press = MouseButton(SDL_MOUSEBUTTONDOWN, 3, 4);
  SDL_PushEvent(&key);
  SDL_PushEvent(&press);
  pump.Pump();
  engine.input().BeginFrame();
  EXPECT_TRUE(engine.input().GetKeyDown(Key::Escape));
  ASSERT_EQ(engine.input().PointerEvents().size(), 1u);
  EXPECT_FLOAT_EQ(engine.input().PointerEvents()[0].x, 3);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
