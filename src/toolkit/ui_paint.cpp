// Layout and painting: each canvas drawn in order, only what shows, and the focus ring.

#include <algorithm>
#include <cmath>
#include <functional>

#include "toolkit/ui_system.h"
#include "toolkit/ui_system_impl.h"

namespace Platform {

using UiDetail::CanvasFrame;
using UiDetail::EnabledComponent;
using UiDetail::FrameFor;
using UiDetail::WorldFrame;

// ---- Layout ----

void UiSystem::Layout() {
  RefreshCanvasSize();
  impl_->tweens.Step(engine_.time().deltaTime);
  if (impl_->tweens.AnyVisible()) engine_.RequestFrame();
  RunLayoutPass();
}

void UiSystem::RunLayoutPass() {
  UiDetail::LayoutScene(engine_.Root());
  layoutDirty_ = false;
  OnLayoutDone.Invoke();
}

// ---- Render ----

namespace {

PixelBox Intersect(const PixelBox& a, const PixelBox& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  return PixelBox{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Overlaps(const PixelBox& a, const PixelBox& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

class CanvasPainter {
 public:
  CanvasPainter(RenderDevice& device, const UiSystem& system, PixelBox canvasBox)
      : ctx_(device, system) {
    clips_.push_back(canvasBox);
  }

  void Paint(GameObject& object, const WorldFrame& frame) {
    if (!object.activeInHierarchy()) return;
    for (const auto& c : object.components()) {
      auto* graphic = dynamic_cast<Graphic*>(c.get());
      if (!graphic || !graphic->enabled()) continue;
      // Text may run outside its rect, so only other graphics are culled.
      if (!dynamic_cast<Label*>(graphic) &&
          !Overlaps(ctx_.ToPixels(frame.Bounds()), clips_.back())) {
        continue;
      }
      ctx_.rect = frame.PlacedRect();
      ctx_.rotationDeg = frame.angleDeg;
      if (auto* image = dynamic_cast<Image*>(graphic); image && image->coverMargins &&
                                                       image->sprite.empty() && !frame.Rotated() &&
                                                       clips_.size() == 1) {
        FillToMargins(*image);
        continue;
      }
      graphic->Draw(ctx_);
    }
    const bool masked = EnabledComponent<RectMask>(object) && object.GetComponent<RectTransform>();
    if (masked) {
      const PixelBox clip = Intersect(clips_.back(), ctx_.ToPixels(frame.Bounds()));
      if (clip.width <= 0 || clip.height <= 0) return;
      clips_.push_back(clip);
      ctx_.device.PushClip(clip);
    }
    const auto& children = object.children();
    for (std::size_t i = FirstUncovered(object, frame); i < children.size(); ++i) {
      GameObject& child = *children[i];
      if (!child.activeInHierarchy()) continue;
      if (child.GetComponent<Canvas>()) continue;  // drawn as a canvas of its own
      Paint(child, FrameFor(child, frame));
    }
    if (masked) {
      clips_.pop_back();
      ctx_.device.PopClip();
    }
  }

 private:
  // The fill, each edge on the canvas's edge moved out to the output's;
  // drawn outside the canvas clip, which is the only one in force here.
  void FillToMargins(const Image& image) {
    const Color c = image.DrawColor();
    if (c.a <= 0) return;
    const PixelBox canvas = clips_.front();
    PixelBox box = ctx_.ToPixels(ctx_.rect);
    if (!Overlaps(box, canvas)) return;  // parked off the canvas, as unseen as before
    constexpr float kSlack = 0.5f;
    float x0 = box.x, y0 = box.y, x1 = box.x + box.width, y1 = box.y + box.height;
    if (x0 <= canvas.x + kSlack) x0 = 0;
    if (y0 <= canvas.y + kSlack) y0 = 0;
    if (x1 >= canvas.x + canvas.width - kSlack) x1 = static_cast<float>(ctx_.device.OutputWidth());
    if (y1 >= canvas.y + canvas.height - kSlack) {
      y1 = static_cast<float>(ctx_.device.OutputHeight());
    }
    box = PixelBox{x0, y0, x1 - x0, y1 - y0};
    ctx_.device.PopClip();
    ctx_.device.FillRect(box, c);
    ctx_.device.PushClip(canvas);
  }

  // Whether the object's own graphics paint every pixel of the clip: an
  // opaque, square, upright fill at least as large (in whole pixels, as the
  // device snaps boxes).
  bool CoversClip(const GameObject& object, const WorldFrame& frame) const {
    if (frame.Rotated()) return false;
    for (const auto& c : object.components()) {
      auto* image = dynamic_cast<const Image*>(c.get());
      if (!image || !image->enabled() || !image->sprite.empty() || image->cornerRadius > 0) {
        continue;
      }
      if (image->DrawColor().a < 1) continue;
      const PixelBox box = ctx_.ToPixels(frame.Bounds());
      const PixelBox& clip = clips_.back();
      return std::lround(box.x) <= std::lround(clip.x) &&
             std::lround(box.y) <= std::lround(clip.y) &&
             std::lround(box.x + box.width) >= std::lround(clip.x + clip.width) &&
             std::lround(box.y + box.height) >= std::lround(clip.y + clip.height);
    }
    return false;
  }

  // The first child worth painting: the last one that covers the clip hides
  // every sibling before it (a page over other pages), so those are skipped
  // with all they hold.
  std::size_t FirstUncovered(const GameObject& object, const WorldFrame& frame) const {
    const auto& children = object.children();
    for (std::size_t i = children.size(); i-- > 0;) {
      const GameObject& child = *children[i];
      if (!child.activeInHierarchy() || child.GetComponent<Canvas>()) continue;
      if (CoversClip(child, FrameFor(child, frame))) return i;
    }
    return 0;
  }

  UiRenderContext ctx_;
  std::vector<PixelBox> clips_;
};

}  // namespace

void UiSystem::DrawFocusRing(RenderDevice& device) {
  if (!FocusVisible()) return;
  auto* rt = focused_->GetComponent<RectTransform>();
  if (!rt || !focused_->isActiveAndEnabled()) return;
  const float gap = focusRing.gap + focusRing.thickness;
  UiRect r = rt->WorldRect();
  r = UiRect{r.x - gap, r.y - gap, r.width + 2 * gap, r.height + 2 * gap};
  float radius = focusRing.cornerRadius;
  if (auto* image = dynamic_cast<Image*>(
          focused_->targetGraphic ? focused_->targetGraphic : focused_->GetComponent<Graphic>());
      image && image->cornerRadius > 0) {
    radius = image->cornerRadius;
  }
  radius = std::min(radius + gap, std::min(r.width, r.height) / 2);
  // Within the masks the control is seen through, widened by the ring, so
  // a ring in a scrolled list never runs over the header above it.
  UiRect clip = UiDetail::CanvasRectOf(focused_->gameObject());
  for (GameObject* o = focused_->gameObject().parent(); o; o = o->parent()) {
    if (!EnabledComponent<RectMask>(*o)) continue;
    auto* mask = o->GetComponent<RectTransform>();
    if (!mask) continue;
    const UiRect m = mask->WorldRect();
    const float x0 = std::max(clip.x, m.x), y0 = std::max(clip.y, m.y);
    const float x1 = std::min(clip.xMax(), m.xMax()), y1 = std::min(clip.yMax(), m.yMax());
    clip = UiRect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  if (clip.width <= 0 || clip.height <= 0) return;
  const float s = Scale();
  device.PushClip(CanvasToScreen(clip));
  device.StrokeRoundedRect(CanvasToScreen(r), radius * s, std::max(2.0f, focusRing.thickness * s),
                           focusRing.color);
  device.PopClip();
}

void UiSystem::Render() {
  RenderDevice* device = engine_.services().render;
  if (!device || impl_->outputHidden) return;
  RefreshCanvasSize();
  if (layoutDirty_) RunLayoutPass();
  auto paint = [this](RenderDevice& target) {
    for (Canvas* canvas : CanvasesInDrawOrder()) {
      if (!canvas->isActiveAndEnabled()) continue;
      const PixelBox canvasBox = CanvasToScreen(CanvasFrame(canvas).rect);
      target.PushClip(canvasBox);
      CanvasPainter(target, *this, canvasBox).Paint(canvas->gameObject(), CanvasFrame(canvas));
      target.PopClip();
    }
    DrawFocusRing(target);
  };
  Impl& m = *impl_;
  if (!m.skipUnchanged) {
    device->BeginFrame(background);
    paint(*device);
    device->EndFrame();
    ++m.drawnFrames;
    return;
  }
  m.recorder.Begin(*device);
  paint(m.recorder);
  const std::uint64_t fingerprint = m.recorder.Fingerprint();
  if (m.shown && fingerprint == m.shownFingerprint) return;
  device->BeginFrame(background);
  m.recorder.Replay();
  device->EndFrame();
  ++m.drawnFrames;
  m.shown = true;
  m.shownFingerprint = fingerprint;
  // Something moved; the next frame shows whether it goes on moving.
  engine_.RequestFrame();
}

void UiSystem::Invalidate() {
  impl_->shown = false;
}

void UiSystem::SetSkipUnchangedFrames(bool value) {
  impl_->skipUnchanged = value;
  impl_->shown = false;
}

void UiSystem::SetOutputHidden(bool hidden) {
  if (hidden == impl_->outputHidden) return;
  impl_->outputHidden = hidden;
  impl_->shown = false;
  if (!hidden) engine_.RequestFrame();
}

long UiSystem::DrawnFrameCount() const {
  return impl_->drawnFrames;
}

}  // namespace Platform
