#pragma once

#include <SDL.h>

#include <optional>

#include "backends/sdl/sdl_window.h"
#include "engine/engine.h"

namespace Platform::Sdl {

// Turns SDL's events into the engine's input once per frame: the left mouse
// button and the first finger as one pointer in output pixels (leaving when
// the mouse leaves the window or the finger lifts), the wheel, Escape and
// the Android back key as Escape, Tab, Enter, Space and the arrows, minimising or hiding the window
// (not losing the focus) as the application's pause, and closing (or Ctrl+Q)
// as a quit request. F11 turns full screen on and off.
class SdlEventPump {
 public:
  // With a window, pointer coordinates are scaled from window units to the
  // renderer's pixels (they differ on HiDPI screens) before each pump.
  explicit SdlEventPump(Engine& engine, SDL_Window* window = nullptr);

  // Handles every pending SDL event.
  void Pump();
  // Sleeps until an event comes or the seconds have passed (infinity: until
  // an event), then handles every pending event.
  void WaitAndPump(double seconds);
  void HandleEvent(const SDL_Event& event);
  // Ends a WaitAndPump on any pump from any thread (the main-thread queue's
  // wake-up).
  static void WakeUp();
  // From any thread: the window is shown, restored and raised on the next
  // pump (a second start of the app asks for this).
  static void RequestRaise();

  // Where the window is, for the next start; nullopt without a window.
  std::optional<WindowGeometry> Geometry() const { return geometry_.Geometry(); }

  // Window size in window units and output size in pixels; Pump refreshes
  // both from the window.
  void SetGeometry(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

  // Seconds between two refreshes of the display the window is on (1/60
  // where the display does not say).
  double RefreshPeriod() const;

  bool quitRequested() const { return quitRequested_; }
  bool paused() const { return paused_; }
  static Key KeyOf(SDL_Keycode sym);

 private:
  void Pointer(PointerEventType type, float windowX, float windowY, float wheelY = 0);
  void Finger(PointerEventType type, const SDL_TouchFingerEvent& finger);
  void SetPaused(bool paused);
  void RefreshGeometry();
  void KeepMinimumSize();
  void ToggleFullScreen();
  void Raise();

  Engine& engine_;
  SDL_Window* window_;
  float scaleX_ = 1, scaleY_ = 1;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  WindowGeometryTracker geometry_;
  std::optional<SDL_FingerID> finger_;
  bool paused_ = false;
  bool quitRequested_ = false;
};

}  // namespace Platform::Sdl
