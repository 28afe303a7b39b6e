#pragma once

// Things drawn in a rectangle: panels, pictures, textures.

#include <string>

#include "platform/render.h"
#include "toolkit/rect_transform.h"

namespace Platform {

// Something drawn. Every graphic has a colour with alpha; raycast targets
// receive pointer input and block what lies beneath (whatever their alpha).
// A disabled graphic neither draws nor takes input.
class Graphic : public Component {
 public:
  Color color{};
  bool raycastTarget = true;

  // Its object's rectangle, or the nearest ancestor's when it has none.
  RectTransform* rectTransform() const;
  // Colour multiplied in by a Selectable's state or a fade.
  Color tint{1, 1, 1, 1};
  // Share of white mixed in after the tint (a Selectable's hover). It also
  // raises the alpha by the same share, so a clear fill shows as a faint
  // light one.
  float lighten = 0;
  // color x tint, then lightened.
  Color DrawColor() const;
  virtual void Draw(class UiRenderContext& ctx) {}
};

// A picture from a PNG (nine-sliced when border is set), or, without a sprite,
// a plain or rounded panel in its colour. A missing or corrupt file draws the
// device's placeholder.
class Image : public Graphic {
 public:
  std::string sprite;      // file path; empty: solid fill
  float cornerRadius = 0;  // for solid fills, canvas units
  bool preserveAspect = false;
  float sliceBorder = 0;  // nine-slice border in sprite pixels; 0: simple
  // For solid fills: where the rectangle reaches an edge of the canvas, the
  // fill goes on to the edge of the output, over the letterbox margins (a
  // popup's dimmer in a window wider or taller than the canvas).
  bool coverMargins = false;
  // Pixel size of the current sprite (0 when none or unreadable).
  Vector2 SpritePixelSize() const;
  void Draw(UiRenderContext& ctx) override;

 private:
  void DrawSprite(UiRenderContext& ctx, Color c, const PixelBox& dst);
};

// A texture shown as it is (the native ad's icon and image).
class RawImage : public Graphic {
 public:
  std::string texture;  // file path; empty draws nothing
  void Draw(UiRenderContext& ctx) override;
};

}  // namespace Platform
