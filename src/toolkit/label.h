#pragma once

// Text on the canvas.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/graphic.h"

namespace Platform {

enum class TextAlign {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight
};

namespace UiDetail {
struct TextLayoutData;
}

// UTF-8 text with size, colour, alignment, wrapping and ellipsis. Rich text:
// <b>, <color=#RRGGBB> (or #RRGGBBAA), <link="id">; unclosed and unknown tags
// draw as plain text. Sizes are canvas units. The text is laid out again only
// when its text, size, style or width changes. With bestFit, text that does
// not fit its rect is shown a step smaller at a time, down to a readable
// floor; only text that does not fit at the floor wraps or is cut as set.
class Label : public Graphic {
 public:
  Label();
  ~Label() override;
  const std::string& text() const { return text_; }
  void SetText(std::string value);
  float fontSize = 40;
  bool bold = false;
  TextAlign alignment = TextAlign::TopLeft;
  bool wrap = true;       // at word boundaries within the width; long words break
  bool ellipsis = false;  // cut with "…" where the text overflows the rect
  bool richText = true;
  float lineSpacing = 1.0f;  // times the font's line height
  bool bestFit = false;
  // Smallest size best fit goes down to; 0 for kBestFitScale of fontSize, but
  // never under kMinReadableSize (nor above fontSize).
  float minFontSize = 0;
  static constexpr float kBestFitScale = 0.6f;
  static constexpr float kMinReadableSize = 24;
  static constexpr float kBestFitStep = 2;

  // The size the text is shown at in its rect: fontSize, or with bestFit the
  // largest step that fits (the floor when none does).
  float ShownFontSize() const;
  // The floor best fit stops at.
  float BestFitFloor() const;
  // Width and height of the text as laid out in its rect.
  Vector2 ShownTextSize() const;
  // Whether the text as laid out in its rect was cut with an ellipsis.
  bool Truncated() const;

  // The text as shown: tags removed.
  std::string VisibleText() const;
  // Height the text needs at the given width (canvas units).
  float PreferredHeight(float width) const;
  float PreferredWidth() const;
  // Index of the link span under a canvas point, or -1.
  int FindLinkAt(Vector2 canvasPoint) const;
  std::string LinkId(int index) const;
  int LinkCount() const;
  // Lines of the current layout (at the rect's width).
  int LineCount() const;
  // Their texts, as shown (tags removed).
  std::vector<std::string> ShownLines() const;
  void Draw(UiRenderContext& ctx) override;

 private:
  struct Cache;
  struct CacheEntry;
  const UiDetail::TextLayoutData& LayoutFor(float width, float height, bool wrapLines,
                                            bool cutWithEllipsis, float size) const;
  CacheEntry& EntryFor(float width, float height, bool wrapLines, bool cutWithEllipsis,
                       float size) const;
  float FittedSize(float width, float height) const;
  // The layout drawn in the current rect.
  const UiDetail::TextLayoutData& ShownLayout() const;
  std::string text_;
  std::uint64_t textGeneration_ = 0;  // bumped by each new text
  std::unique_ptr<Cache> cache_;
};

}  // namespace Platform
