#pragma once

// Pieces the UI toolkit's source files share; not for use outside them.

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render.h"
#include "toolkit/ui.h"

namespace Platform::UiDetail {

// The first enabled T of an object. Most objects hold one of a kind, so the
// object's remembered lookup answers; only a first T that is off makes it
// look at the others.
template <typename T>
T* EnabledComponent(const GameObject& object) {
  T* first = object.GetComponent<T>();
  if (!first || first->enabled()) return first;
  for (const auto& c : object.components()) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled()) return t;
  }
  return nullptr;
}

// Where a rectangle lies: its rect in layout space (canvas units before
// rotations) and the rigid motion (rotation, then translation) that carries
// layout space to the canvas.
struct WorldFrame {
  UiRect rect{0, 0, UiSystem::kReferenceWidth, UiSystem::kReferenceHeight};
  float c = 1, s = 0, tx = 0, ty = 0;
  float angleDeg = 0;

  Vector2 Apply(Vector2 p) const { return {c * p.x - s * p.y + tx, s * p.x + c * p.y + ty}; }
  Vector2 Inverse(Vector2 p) const {
    const float x = p.x - tx, y = p.y - ty;
    return {c * x + s * y, -s * x + c * y};
  }
  bool Contains(Vector2 canvasPoint) const { return rect.Contains(Inverse(canvasPoint)); }
  bool Rotated() const { return s != 0 || c != 1; }
  // Bottom-left, top-left, top-right, bottom-right on the canvas.
  void Corners(Vector2 out[4]) const;
  UiRect Bounds() const;
  // The rect moved so its centre lies where the transformed centre does.
  UiRect PlacedRect() const;
};

// The frame of a canvas (its whole extent); without one, the reference size.
WorldFrame CanvasFrame(const Canvas* canvas = nullptr);
// The extent of the canvas an object is drawn on, in canvas units.
UiRect CanvasRectOf(const GameObject& object);
// The frame of rt given the frame of its parent rectangle.
WorldFrame ChildFrame(const RectTransform& rt, const WorldFrame& parent);
// The frame an object's graphics use: its own rectangle, else the nearest
// ancestor's, else the canvas; an object with a Canvas spans the canvas.
WorldFrame FrameOfObject(const GameObject* object);
// The frame of the rectangle an object's RectTransform is laid out in.
WorldFrame ParentFrameOf(const GameObject& object);

// Canvas units, per code point, when no render device measures text.
constexpr float kFallbackAdvance = 0.5f;
constexpr float kFallbackBoldAdvance = 0.55f;
constexpr float kFallbackLineHeight = 1.17f;

// One stretch of a laid-out line drawn in one style.
struct TextPiece {
  std::string text;
  bool bold = false;
  bool hasColor = false;
  Color color{};
  int link = -1;
  float x = 0;  // from the rect's left edge, alignment included
  float width = 0;
};

struct TextLine {
  std::vector<TextPiece> pieces;
  float y = 0;  // top, down from the top of the text block
  float width = 0;
};

// Empty text lays out no lines and has no height.
struct TextLayoutData {
  std::vector<TextLine> lines;
  float lineHeight = 0;
  float height = 0;        // of the whole block
  float width = 0;         // widest line
  bool cut = false;        // some line ends in an ellipsis
  bool brokeWord = false;  // a word too wide for a line was split
};

// A run of text in one style, after rich-text parsing.
struct TextRun {
  std::string text;
  bool bold = false;
  bool hasColor = false;
  Color color{};
  int link = -1;
};

struct RichText {
  std::vector<TextRun> runs;
  std::vector<std::string> linkIds;
  std::string visible;
};

RichText ParseRichText(const std::string& text, bool rich);

// Bytes of the UTF-8 code point starting at `at` (1 for a stray byte, never
// past the end).
std::size_t CodePointLength(const std::string& s, std::size_t at);
std::size_t CountCodePoints(const std::string& s);

struct TextLayoutRequest {
  float fontSize = 40;
  bool bold = false;
  float width = 0;   // for alignment and wrapping
  float height = 0;  // for the ellipsis cut
  bool wrap = true;
  bool ellipsis = false;
  float lineSpacing = 1;
  TextAlign alignment = TextAlign::TopLeft;
};

// Lays the runs out; measure is null for the built-in estimate.
TextLayoutData LayoutText(const RichText& rich, const TextLayoutRequest& request,
                          RenderDevice* measure);

long& TextLayoutCounter();

// 0, 0.5 or 1: where an alignment puts things along an axis (x from the
// left, y from the top).
float AlignFactor(TextAlign alignment, Axis axis);

inline Color Multiply(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

inline float Component2(Vector2 v, Axis axis) {
  return axis == Axis::Horizontal ? v.x : v.y;
}
inline void SetComponent2(Vector2& v, Axis axis, float value) {
  (axis == Axis::Horizontal ? v.x : v.y) = value;
}

// Views that settle once sizes are known, met by the layout pass.
struct LayoutFollowers {
  std::vector<ScrollSnap*> snaps;
  std::vector<RecyclingColumn*> columns;
  std::vector<ScrollRect*> scrolls;
};

// Sizes every active fitter and layout group under root (widths from the
// root down, then heights), then arranges snap panels and clamps scroll
// content.
void LayoutScene(GameObject& root);

}  // namespace Platform::UiDetail

namespace Platform::UiDetail {

// The draw calls of one frame, so that a frame equal to the one on show need
// not be drawn again. Texts and paths are copied into one buffer; sizes,
// pictures and text measures come from the target device.
class FrameRecorder final : public RenderDevice {
 public:
  void Begin(RenderDevice& target);
  // Equal for frames with equal calls on an output of the same size.
  std::uint64_t Fingerprint() const;
  // Draws the recorded calls on the target (between its BeginFrame and
  // EndFrame).
  void Replay() const;

  int OutputWidth() const override { return target_->OutputWidth(); }
  int OutputHeight() const override { return target_->OutputHeight(); }
  void BeginFrame(Color) override {}
  void EndFrame() override {}
  void FillRect(const PixelBox& box, Color color) override;
  void FillRoundedRect(const PixelBox& box, float radius, Color color) override;
  void StrokeRoundedRect(const PixelBox& box, float radius, float thickness, Color color) override;
  void DrawImage(const std::string& path, const PixelBox& dst, Color tint, const PixelBox* src,
                 float rotationDeg) override;
  ImageInfo GetImageInfo(const std::string& path) override { return target_->GetImageInfo(path); }
  void PushClip(const PixelBox& box) override;
  void PopClip() override;
  TextMetrics MeasureText(std::string_view utf8, const FontStyle& style) override {
    return target_->MeasureText(utf8, style);
  }
  void DrawText(std::string_view utf8, const FontStyle& style, float x, float y,
                Color color) override;
  bool SaveScreenshot(const std::string&) override { return false; }

 private:
  enum class Op : std::uint8_t { Fill, Rounded, Stroke, Image, ImagePart, Clip, Unclip, Text };
  struct Call {
    Op op;
    bool bold = false;
    PixelBox box{};
    PixelBox src{};  // Stroke: the thickness in src.width
    Color color{};
    float value = 0;  // radius, rotation or font size
    std::uint32_t textAt = 0, textLength = 0;
  };
  void Add(const Call& call, std::string_view text = {});

  RenderDevice* target_ = nullptr;
  std::vector<Call> calls_;
  std::string text_;
  std::uint64_t hash_ = 0;
};

}  // namespace Platform::UiDetail
