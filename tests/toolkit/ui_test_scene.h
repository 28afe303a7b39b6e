#pragma once

#include <string>

#include "engine/engine.h"
#include "engine/services.h"
#include "support/fake_render_device.h"
#include "toolkit/ui.h"

namespace TestSupport {

// An engine with a UI system drawing on a fake device (1080 x 1920 unless
// sized otherwise, so a canvas unit is an output pixel), and one canvas.
class UiScene {
 public:
  explicit UiScene(int width = 1080, int height = 1920, Platform::Services services = {})
      : device(width, height), engine(WithDevice(services, device)), ui(engine) {
    canvasObject = &engine.CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<Platform::Canvas>();
  }
  ~UiScene() { engine.Shutdown(); }

  // An object with a rectangle placed by anchor point, position and size.
  Platform::GameObject& Box(const std::string& name, Platform::Vector2 position,
                            Platform::Vector2 size, Platform::GameObject* parent = nullptr,
                            Platform::Vector2 anchor = {0, 0}, Platform::Vector2 pivot = {0, 0}) {
    auto& object = (parent ? *parent : *canvasObject).CreateChild(name);
    object.AddComponent<Platform::RectTransform>().Place(anchor, position, size, pivot);
    return object;
  }

  // A box with a solid image that takes input.
  Platform::Image& Panel(const std::string& name, Platform::Vector2 position,
                         Platform::Vector2 size, Platform::GameObject* parent = nullptr) {
    return Box(name, position, size, parent).AddComponent<Platform::Image>();
  }

  void Frame(float dt = 1.0f / 60) { engine.RunFrame(dt); }
  void Frames(int count, float dt = 1.0f / 60) {
    for (int i = 0; i < count; ++i) engine.RunFrame(dt);
  }

  // Pointer events at canvas points, dispatched by the next frame.
  void Push(Platform::PointerEventType type, Platform::Vector2 canvasPoint, float wheelY = 0) {
    const Platform::PixelBox px =
        ui.CanvasToScreen(Platform::UiRect{canvasPoint.x, canvasPoint.y, 0, 0});
    engine.input().PushPointer(Platform::PointerEvent{type, px.x, px.y, wheelY});
  }
  void Down(Platform::Vector2 p) { Push(Platform::PointerEventType::Down, p); }
  void Move(Platform::Vector2 p) { Push(Platform::PointerEventType::Move, p); }
  void Up(Platform::Vector2 p) { Push(Platform::PointerEventType::Up, p); }

  // Press and release at one point within one frame.
  void Tap(Platform::Vector2 p) {
    Down(p);
    Up(p);
    Frame();
  }

  // Press at from, move in steps to to (one frame per step), release there.
  void Drag(Platform::Vector2 from, Platform::Vector2 to, int steps = 4, float dt = 1.0f / 60) {
    Down(from);
    Frame(dt);
    for (int i = 1; i <= steps; ++i) {
      const float t = static_cast<float>(i) / steps;
      Move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
      Frame(dt);
    }
    Up(to);
    Frame(dt);
  }

  FakeRenderDevice device;
  Platform::Engine engine;
  Platform::UiSystem ui;
  Platform::GameObject* canvasObject = nullptr;
  Platform::Canvas* canvas = nullptr;

 private:
  static Platform::Services WithDevice(Platform::Services s, FakeRenderDevice& d) {
    s.render = &d;
    return s;
  }
};

}  // namespace TestSupport
