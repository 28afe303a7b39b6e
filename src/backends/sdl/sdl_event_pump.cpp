#include "backends/sdl/sdl_event_pump.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace Platform::Sdl {

namespace {

// Registered once; 0 until then (or when SDL has no event numbers left).
std::atomic<Uint32> wakeEventType{0};
std::atomic<Uint32> raiseEventType{0};

void Push(const std::atomic<Uint32>& type) {
  const Uint32 number = type.load();
  if (number == 0) return;
  SDL_Event event{};
  event.type = number;
  SDL_PushEvent(&event);
}

}  // namespace

SdlEventPump::SdlEventPump(Engine& engine, SDL_Window* window)
    : engine_(engine), window_(window), geometry_(window) {
  if (wakeEventType.load() == 0) {
    const Uint32 first = SDL_RegisterEvents(2);
    if (first != static_cast<Uint32>(-1)) {
      raiseEventType.store(first + 1);
      wakeEventType.store(first);
    }
  }
  RefreshGeometry();
}

void SdlEventPump::WakeUp() {
  Push(wakeEventType);
}

void SdlEventPump::RequestRaise() {
  Push(raiseEventType);
}

void SdlEventPump::Raise() {
  if (!window_) return;
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(window_);
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  engine_.InvalidateFrame();
}

void SdlEventPump::ToggleFullScreen() {
  if (!window_) return;
  const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
  SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  engine_.InvalidateFrame();
}

void SdlEventPump::WaitAndPump(double seconds) {
  if (seconds > 0) {
    SDL_Event event;
    const bool forever = !std::isfinite(seconds) || seconds > 24 * 3600;
    const int ms = forever ? -1 : static_cast<int>(std::ceil(seconds * 1000));
    const int got = forever ? SDL_WaitEvent(&event) : SDL_WaitEventTimeout(&event, ms);
    if (got) {
      RefreshGeometry();
      HandleEvent(event);
    }
  }
  Pump();
}

double SdlEventPump::RefreshPeriod() const {
  SDL_DisplayMode mode{};
  const int display = window_ ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0 || mode.refresh_rate <= 0) {
    return 1.0 / 60;
  }
  return 1.0 / mode.refresh_rate;
}

void SdlEventPump::SetGeometry(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight) {
  pixelWidth_ = pixelWidth;
  pixelHeight_ = pixelHeight;
  scaleX_ = windowWidth > 0 ? static_cast<float>(pixelWidth) / windowWidth : 1.0f;
  scaleY_ = windowHeight > 0 ? static_cast<float>(pixelHeight) / windowHeight : 1.0f;
}

void SdlEventPump::RefreshGeometry() {
  if (!window_) return;
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_Renderer* renderer = SDL_GetRenderer(window_);
  if (!renderer || SDL_GetRendererOutputSize(renderer, &pw, &ph) != 0) {
    pw = ww;
    ph = wh;
  }
  SetGeometry(ww, wh, pw, ph);
}

void SdlEventPump::Pump() {
  RefreshGeometry();
  SDL_Event event;
  while (SDL_PollEvent(&event)) HandleEvent(event);
}

void SdlEventPump::Pointer(PointerEventType type, float windowX, float windowY, float wheelY) {
  engine_.input().PushPointer(PointerEvent{type, windowX * scaleX_, windowY * scaleY_, wheelY});
}

void SdlEventPump::Finger(PointerEventType type, const SDL_TouchFingerEvent& finger) {
  // Finger positions are fractions of the window.
  engine_.input().PushPointer(PointerEvent{type, finger.x * pixelWidth_, finger.y * pixelHeight_});
}

Key SdlEventPump::KeyOf(SDL_Keycode sym) {
  switch (sym) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    default:
      return Key::Other;
  }
}

// The minimum is a hint to the window manager; without one that honours it
// (a bare X server, some tiling managers) a resize can still go below, and
// the window is put back to the smallest size its layout can be read at.
void SdlEventPump::KeepMinimumSize() {
  if (!window_) return;
  int minW = 0, minH = 0, w = 0, h = 0;
  SDL_GetWindowMinimumSize(window_, &minW, &minH);
  SDL_GetWindowSize(window_, &w, &h);
  if (w >= minW && h >= minH) return;
  SDL_SetWindowSize(window_, std::max(w, minW), std::max(h, minH));
}

void SdlEventPump::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  engine_.NotifyApplicationPause(paused);
}

void SdlEventPump::HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches arrive as finger events; their mouse echoes would press twice.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) {
        return;
      }
      Pointer(event.type == SDL_MOUSEBUTTONDOWN ? PointerEventType::Down : PointerEventType::Up,
              static_cast<float>(event.button.x), static_cast<float>(event.button.y));
      return;
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return;
      Pointer(PointerEventType::Move, static_cast<float>(event.motion.x),
              static_cast<float>(event.motion.y));
      return;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return;
      float amount = event.wheel.preciseY;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) amount = -amount;
      if (amount == 0) return;
      Pointer(PointerEventType::Wheel, static_cast<float>(event.wheel.mouseX),
              static_cast<float>(event.wheel.mouseY), amount);
      return;
    }
    case SDL_FINGERDOWN:
      // Mouse echoes as touches, and every finger after the first, are left out.
      if (event.tfinger.touchId == SDL_MOUSE_TOUCHID || finger_) return;
      finger_ = event.tfinger.fingerId;
      Finger(PointerEventType::Down, event.tfinger);
      return;
    case SDL_FINGERMOTION:
      if (finger_ != event.tfinger.fingerId || event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      Finger(PointerEventType::Move, event.tfinger);
      return;
    case SDL_FINGERUP:
      if (finger_ != event.tfinger.fingerId || event.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
      finger_.reset();
      Finger(PointerEventType::Up, event.tfinger);
      // A lifted finger rests nowhere: nothing stays hovered after a tap.
      Finger(PointerEventType::Leave, event.tfinger);
      return;
    case SDL_KEYDOWN: {
      const SDL_Keycode sym = event.key.keysym.sym;
      if (sym == SDLK_q && (event.key.keysym.mod & KMOD_CTRL) != 0) {
        quitRequested_ = true;
        return;
      }
      if (sym == SDLK_F11) {
        if (event.key.repeat == 0) ToggleFullScreen();
        return;
      }
      const Key key = KeyOf(sym);
      // Held arrows and Tab walk on through the controls; a held Enter or
      // Escape must not press again and again.
      const bool walks = key == Key::Tab || key == Key::Up || key == Key::Down ||
                         key == Key::Left || key == Key::Right;
      if (event.key.repeat != 0 && !walks) return;
      engine_.input().PushKeyDown(key, (event.key.keysym.mod & KMOD_SHIFT) != 0);
      return;
    }
    case SDL_WINDOWEVENT:
      geometry_.Update();
      // Only a window the user cannot see is in the background: a click
      // into another window takes the focus but leaves the app on screen.
      switch (event.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN:
          SetPaused(true);
          return;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          engine_.InvalidateFrame();
          SetPaused(false);
          return;
        case SDL_WINDOWEVENT_CLOSE:
          quitRequested_ = true;
          return;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          KeepMinimumSize();
          // What the window showed is gone; the next frame draws it again.
          engine_.InvalidateFrame();
          return;
        case SDL_WINDOWEVENT_EXPOSED:
          engine_.InvalidateFrame();
          return;
        case SDL_WINDOWEVENT_LEAVE:
          engine_.input().PushPointer(PointerEvent{PointerEventType::Leave});
          return;
        default:
          return;
      }
    case SDL_APP_WILLENTERBACKGROUND:
      SetPaused(true);
      return;
    case SDL_APP_DIDENTERFOREGROUND:
      SetPaused(false);
      return;
    case SDL_QUIT:
      quitRequested_ = true;
      return;
    default:
      if (event.type != 0 && event.type == raiseEventType.load()) Raise();
      return;
  }
}

}  // namespace Platform::Sdl
