// The UI system: canvases, the mapping between canvas and output, hit-testing.

#include "toolkit/ui_system.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "toolkit/ui_system_impl.h"

namespace Platform {

using UiDetail::CanvasFrame;
using UiDetail::EnabledComponent;
using UiDetail::FrameFor;
using UiDetail::WorldFrame;

namespace {

bool HitsCollider(const BoxCollider& collider, const WorldFrame& frame, Vector2 p) {
  const Vector2 q = frame.Inverse(p);
  const float cx = frame.rect.x + frame.rect.width / 2 + collider.center.x;
  const float cy = frame.rect.y + frame.rect.height / 2 + collider.center.y;
  return std::abs(q.x - cx) <= std::abs(collider.size.x) / 2 &&
         std::abs(q.y - cy) <= std::abs(collider.size.y) / 2;
}

// Topmost target in an object's subtree: later children above earlier ones,
// children above their parent.
GameObject* HitObject(GameObject& object, const WorldFrame& frame, Vector2 p) {
  if (!object.activeInHierarchy()) return nullptr;
  const bool masked = EnabledComponent<RectMask>(object) && object.GetComponent<RectTransform>();
  if (!masked || frame.Contains(p)) {
    const auto& children = object.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      GameObject& child = **it;
      if (!child.activeInHierarchy()) continue;
      if (child.GetComponent<Canvas>()) continue;  // hit as a canvas of its own
      if (GameObject* hit = HitObject(child, FrameFor(child, frame), p)) return hit;
    }
  }
  for (const auto& c : object.components()) {
    if (!c->enabled()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c.get())) {
      if (g->raycastTarget && frame.Contains(p)) return &object;
    } else if (auto* collider = dynamic_cast<BoxCollider*>(c.get())) {
      if (HitsCollider(*collider, frame, p)) return &object;
    }
  }
  return nullptr;
}

}  // namespace

UiSystem::UiSystem(Engine& engine) : impl_(std::make_unique<Impl>(engine)), engine_(engine) {
  engine_.AddSystem(this);
  RefreshCanvasSize();
}

UiSystem::~UiSystem() {
  engine_.RemoveSystem(this);
}

UiSystem* UiSystem::Of(Engine& engine) {
  return engine.FindSystem<UiSystem>();
}

TweenRunner& UiSystem::tweens() {
  return impl_->tweens;
}

long UiSystem::TextLayoutCount() {
  return UiDetail::TextLayoutCounter();
}

// ---- Canvases ----

void UiSystem::RegisterCanvas(Canvas* canvas) {
  auto& list = impl_->canvases;
  if (canvas && std::find(list.begin(), list.end(), canvas) == list.end()) list.push_back(canvas);
  if (canvas) canvas->size = canvasSize_;
}

void UiSystem::UnregisterCanvas(Canvas* canvas) {
  auto& list = impl_->canvases;
  list.erase(std::remove(list.begin(), list.end(), canvas), list.end());
}

std::vector<Canvas*> UiSystem::CanvasesInDrawOrder() const {
  std::vector<Canvas*> order = impl_->canvases;
  std::stable_sort(order.begin(), order.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return order;
}

void Canvas::Wake() {
  if (auto* ui = UiSystem::Of(engine())) ui->RegisterCanvas(this);
}

void Canvas::OnDestroy() {
  if (auto* ui = UiSystem::Of(engine())) ui->UnregisterCanvas(this);
}

// ---- Output mapping ----

float UiSystem::Scale() const {
  RenderDevice* device = engine_.services().render;
  if (!device) return 1;
  const float s =
      std::min(device->OutputWidth() / kReferenceWidth, device->OutputHeight() / kReferenceHeight);
  return s > 0 ? s : 1;
}

bool UiSystem::RefreshCanvasSize() {
  Vector2 size{kReferenceWidth, kReferenceHeight};
  if (RenderDevice* device = engine_.services().render) {
    const float s = Scale();
    // Never under the reference: rounding must not take a sliver off it.
    size.x = std::max(kReferenceWidth, static_cast<float>(device->OutputWidth()) / s);
    size.y = std::max(kReferenceHeight, static_cast<float>(device->OutputHeight()) / s);
  }
  for (Canvas* canvas : impl_->canvases) canvas->size = size;
  if (size == canvasSize_) return false;
  canvasSize_ = size;
  SetLayoutDirty();
  return true;
}

namespace {

// Where the canvas's top-left corner lies on the output: nowhere but the
// corner, except for the part of a pixel the canvas's rounding leaves.
Vector2 CanvasOffset(const RenderDevice* device, float scale, Vector2 canvas) {
  if (!device) return {};
  return {std::max(0.0f, (device->OutputWidth() - canvas.x * scale) / 2),
          std::max(0.0f, (device->OutputHeight() - canvas.y * scale) / 2)};
}

}  // namespace

Vector2 UiSystem::ScreenToCanvas(float px, float py) const {
  const float s = Scale();
  const Vector2 offset = CanvasOffset(engine_.services().render, s, canvasSize_);
  return {(px - offset.x) / s, canvasSize_.y - (py - offset.y) / s};
}

PixelBox UiSystem::CanvasToScreen(const UiRect& rect) const {
  const float s = Scale();
  const Vector2 offset = CanvasOffset(engine_.services().render, s, canvasSize_);
  return PixelBox{offset.x + rect.x * s, offset.y + (canvasSize_.y - rect.yMax()) * s,
                  rect.width * s, rect.height * s};
}

// ---- Raycast ----

GameObject* UiSystem::Raycast(Vector2 canvasPoint) const {
  const auto order = CanvasesInDrawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Canvas* canvas = *it;
    if (!canvas->isActiveAndEnabled()) continue;
    if (GameObject* hit = HitObject(canvas->gameObject(), CanvasFrame(canvas), canvasPoint))
      return hit;
  }
  return nullptr;
}

}  // namespace Platform
