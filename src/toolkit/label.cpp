#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

#include "toolkit/ui.h"
#include "toolkit/ui_internal.h"

namespace Platform {

using UiDetail::LayoutText;
using UiDetail::RichText;
using UiDetail::TextLayoutData;
using UiDetail::TextLayoutRequest;

// Parsed text and the last few layouts: one for drawing, others for the
// preferred sizes a layout pass asks for.
struct Label::Cache {
  struct Entry {
    TextLayoutRequest request;
    const RenderDevice* device = nullptr;
    TextLayoutData layout;
  };
  bool parsed = false;
  std::string parsedText;
  bool parsedRich = true;
  RichText rich;
  std::vector<Entry> entries;  // most recently used first
  // The last best-fit answer and what it was worked out for.
  struct Fit {
    TextLayoutRequest request;
    const RenderDevice* device = nullptr;
    float floor = 0;
    float size = 0;
  };
  std::optional<Fit> fit;

  const RichText& Rich(const std::string& text, bool withTags) {
    if (!parsed || parsedText != text || parsedRich != withTags) {
      rich = UiDetail::ParseRichText(text, withTags);
      parsedText = text;
      parsedRich = withTags;
      parsed = true;
      entries.clear();
      fit.reset();
    }
    return rich;
  }
};

namespace {

bool SameRequest(const TextLayoutRequest& a, const TextLayoutRequest& b) {
  return a.fontSize == b.fontSize && a.bold == b.bold && a.width == b.width &&
         a.height == b.height && a.wrap == b.wrap && a.ellipsis == b.ellipsis &&
         a.lineSpacing == b.lineSpacing && a.alignment == b.alignment;
}

constexpr std::size_t kCachedLayouts = 3;

}  // namespace

Label::Label() : cache_(std::make_unique<Cache>()) {
  raycastTarget = false;
}

Label::~Label() = default;

void Label::SetText(std::string value) {
  text_ = std::move(value);
}

std::string Label::VisibleText() const {
  return cache_->Rich(text_, richText).visible;
}

const TextLayoutData& Label::LayoutFor(float width, float height, bool wrapLines,
                                       bool cutWithEllipsis, float size) const {
  const RichText& rich = cache_->Rich(text_, richText);
  TextLayoutRequest request;
  request.fontSize = size;
  request.bold = bold;
  request.width = width;
  // Height only matters to where the ellipsis cuts.
  request.height = cutWithEllipsis ? height : 0;
  request.wrap = wrapLines;
  request.ellipsis = cutWithEllipsis;
  request.lineSpacing = lineSpacing;
  request.alignment = alignment;
  RenderDevice* device = services().render;
  auto& entries = cache_->entries;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (entries[i].device == device && SameRequest(entries[i].request, request)) {
      if (i != 0) std::rotate(entries.begin(), entries.begin() + i, entries.begin() + i + 1);
      return entries.front().layout;
    }
  }
  Cache::Entry entry;
  entry.request = request;
  entry.device = device;
  entry.layout = LayoutText(rich, request, device);
  entries.insert(entries.begin(), std::move(entry));
  if (entries.size() > kCachedLayouts) entries.pop_back();
  return entries.front().layout;
}

float Label::PreferredHeight(float width) const {
  return LayoutFor(width, 0, wrap, false, fontSize).height;
}

float Label::PreferredWidth() const {
  const UiRect r = UiDetail::FrameOfObject(&gameObject()).rect;
  return LayoutFor(r.width, 0, false, false, fontSize).width;
}

float Label::BestFitFloor() const {
  const float floor =
      minFontSize > 0 ? minFontSize : std::max(kMinReadableSize, fontSize * kBestFitScale);
  return std::min(fontSize, floor);
}

// The largest size, in steps down from fontSize, at which the text needs no
// more than the rect without splitting a word; the floor when even that does
// not fit. Kept until the
// text, the style or the rect changes, so a still label measures nothing.
float Label::FittedSize(float width, float height) const {
  if (!bestFit) return fontSize;
  TextLayoutRequest key;
  key.fontSize = fontSize;
  key.bold = bold;
  key.width = width;
  key.height = height;
  key.wrap = wrap;
  key.lineSpacing = lineSpacing;
  key.alignment = alignment;
  const RenderDevice* device = services().render;
  const float floor = BestFitFloor();
  cache_->Rich(text_, richText);
  auto& fit = cache_->fit;
  if (fit && fit->device == device && fit->floor == floor && SameRequest(fit->request, key)) {
    return fit->size;
  }
  float size = fontSize;
  for (;; size -= kBestFitStep) {
    size = std::max(size, floor);
    const TextLayoutData& layout = LayoutFor(width, 0, wrap, false, size);
    const bool fits =
        layout.width <= width + 1e-3f && layout.height <= height + 1e-3f && !layout.brokeWord;
    if (fits || size <= floor) break;
  }
  fit = Cache::Fit{key, device, floor, size};
  return size;
}

const TextLayoutData& Label::ShownLayout() const {
  const UiRect r = UiDetail::FrameOfObject(&gameObject()).rect;
  return LayoutFor(r.width, r.height, wrap, ellipsis, FittedSize(r.width, r.height));
}

float Label::ShownFontSize() const {
  const UiRect r = UiDetail::FrameOfObject(&gameObject()).rect;
  return FittedSize(r.width, r.height);
}

Vector2 Label::ShownTextSize() const {
  const TextLayoutData& layout = ShownLayout();
  return {layout.width, layout.height};
}

bool Label::Truncated() const {
  return ShownLayout().cut;
}

int Label::LinkCount() const {
  return static_cast<int>(cache_->Rich(text_, richText).linkIds.size());
}

std::string Label::LinkId(int index) const {
  const auto& ids = cache_->Rich(text_, richText).linkIds;
  if (index < 0 || index >= static_cast<int>(ids.size())) return {};
  return ids[index];
}

int Label::LineCount() const {
  return static_cast<int>(ShownLayout().lines.size());
}

std::vector<std::string> Label::ShownLines() const {
  std::vector<std::string> out;
  for (const auto& line : ShownLayout().lines) {
    std::string text;
    for (const auto& piece : line.pieces) text += piece.text;
    out.push_back(std::move(text));
  }
  return out;
}

namespace {

// Top of the text block in layout space.
float BlockTop(const UiRect& rect, const TextLayoutData& layout, TextAlign alignment) {
  return rect.yMax() -
         (rect.height - layout.height) * UiDetail::AlignFactor(alignment, Axis::Vertical);
}

}  // namespace

int Label::FindLinkAt(Vector2 canvasPoint) const {
  if (LinkCount() == 0) return -1;
  const UiDetail::WorldFrame frame = UiDetail::FrameOfObject(&gameObject());
  const UiRect r = frame.rect;
  const auto& layout = LayoutFor(r.width, r.height, wrap, ellipsis, FittedSize(r.width, r.height));
  const Vector2 p = frame.Inverse(canvasPoint);
  const float top = BlockTop(r, layout, alignment);
  for (const auto& line : layout.lines) {
    const float lineTop = top - line.y;
    if (p.y > lineTop || p.y < lineTop - layout.lineHeight) continue;
    for (const auto& piece : line.pieces) {
      if (piece.link < 0) continue;
      const float x0 = r.x + piece.x;
      if (p.x >= x0 && p.x <= x0 + piece.width) return piece.link;
    }
  }
  return -1;
}

void Label::Draw(UiRenderContext& ctx) {
  const Color base = DrawColor();
  if (base.a <= 0 || text_.empty()) return;
  const UiRect r = ctx.rect;
  const float size = FittedSize(r.width, r.height);
  const auto& layout = LayoutFor(r.width, r.height, wrap, ellipsis, size);
  const float scale = ctx.Scale();
  const float top = BlockTop(r, layout, alignment);
  const float alignX = UiDetail::AlignFactor(alignment, Axis::Horizontal);
  std::vector<float> widths;
  for (const auto& line : layout.lines) {
    const float lineTop = top - line.y;
    // Text is laid out at its size in canvas units but drawn at a whole
    // pixel size, whose glyphs are not quite the scaled widths. Pieces of a
    // line in other styles (a link, a bold word) follow each other at their
    // drawn widths, so the spaces between them keep their size at every
    // scale; the line stays aligned as laid out.
    float x = line.pieces.empty() ? 0 : line.pieces.front().x;
    if (line.pieces.size() > 1 && scale > 0) {
      widths.clear();
      float drawn = 0;
      for (const auto& piece : line.pieces) {
        const float w =
            piece.text.empty()
                ? 0
                : ctx.device.MeasureText(piece.text, FontStyle{size * scale, piece.bold}).width /
                      scale;
        widths.push_back(w);
        drawn += w;
      }
      x += alignX * (line.width - drawn);
    }
    for (std::size_t i = 0; i < line.pieces.size(); ++i) {
      const auto& piece = line.pieces[i];
      const float pieceX = line.pieces.size() > 1 ? x : piece.x;
      if (line.pieces.size() > 1) x += widths[i];
      if (piece.text.empty()) continue;
      Color c = base;
      if (piece.hasColor) {
        c = UiDetail::Multiply(piece.color, tint);
        c.a *= color.a;
      }
      const PixelBox at = ctx.ToPixels(UiRect{r.x + pieceX, lineTop, 0, 0});
      ctx.device.DrawText(piece.text, FontStyle{size * scale, piece.bold}, at.x, at.y, c);
    }
  }
}

}  // namespace Platform
