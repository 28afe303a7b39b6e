#include <algorithm>

#include "toolkit/ui.h"
#include "toolkit/ui_internal.h"

namespace Platform {

using UiDetail::Multiply;

RectTransform* Graphic::rectTransform() const {
  for (GameObject* o = &gameObject(); o; o = o->parent()) {
    if (auto* rt = o->GetComponent<RectTransform>()) return rt;
  }
  return nullptr;
}

Color Graphic::DrawColor() const {
  Color c = Multiply(color, tint);
  if (lighten <= 0) return c;
  const float k = std::min(lighten, 1.0f);
  return Color{c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a + (1 - c.a) * k};
}

Vector2 Image::SpritePixelSize() const {
  RenderDevice* device = services().render;
  if (sprite.empty() || !device) return {};
  const ImageInfo info = device->GetImageInfo(sprite);
  if (!info.ok) return {};
  return Vector2{static_cast<float>(info.width), static_cast<float>(info.height)};
}

namespace {

// Nine pieces: corners keep their size, edges stretch along, the centre both
// ways. Borders shrink evenly when the box is too small for them.
void DrawNineSlice(RenderDevice& device, const std::string& path, const ImageInfo& info,
                   const PixelBox& dst, float borderCanvas, float scale, Color tint) {
  const float srcBorder = std::min({borderCanvas, info.width / 2.0f, info.height / 2.0f});
  const float dstBorder = std::min({borderCanvas * scale, dst.width / 2.0f, dst.height / 2.0f});
  const float sx[4] = {0, srcBorder, info.width - srcBorder, static_cast<float>(info.width)};
  const float sy[4] = {0, srcBorder, info.height - srcBorder, static_cast<float>(info.height)};
  const float dx[4] = {dst.x, dst.x + dstBorder, dst.x + dst.width - dstBorder, dst.x + dst.width};
  const float dy[4] = {dst.y, dst.y + dstBorder, dst.y + dst.height - dstBorder,
                       dst.y + dst.height};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      const PixelBox src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
      const PixelBox box{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
      if (src.width <= 0 || src.height <= 0 || box.width <= 0 || box.height <= 0) continue;
      device.DrawImage(path, box, tint, &src, 0);
    }
  }
}

}  // namespace

void Image::Draw(UiRenderContext& ctx) {
  const Color c = DrawColor();
  if (c.a <= 0) return;
  const PixelBox dst = ctx.ToPixels(ctx.rect);
  if (!sprite.empty() && lighten > 0) {
    // A picture cannot be tinted lighter than itself: a faint light pill
    // over it shows the hover instead.
    DrawSprite(ctx, c, dst);
    const float radius =
        cornerRadius > 0 ? cornerRadius * ctx.Scale() : std::min(dst.width, dst.height) / 2;
    ctx.device.FillRoundedRect(dst, radius, Color{1, 1, 1, std::min(lighten, 1.0f) * c.a});
    return;
  }
  if (sprite.empty()) {
    if (cornerRadius > 0) {
      ctx.device.FillRoundedRect(dst, cornerRadius * ctx.Scale(), c);
    } else {
      ctx.device.FillRect(dst, c);
    }
    return;
  }
  DrawSprite(ctx, c, dst);
}

void Image::DrawSprite(UiRenderContext& ctx, Color c, const PixelBox& dst) {
  const ImageInfo info = ctx.device.GetImageInfo(sprite);
  // The device draws its placeholder (and reports the file) for a bad one.
  if (!info.ok || info.width <= 0 || info.height <= 0) {
    ctx.device.DrawImage(sprite, dst, c, nullptr, -ctx.rotationDeg);
    return;
  }
  if (preserveAspect) {
    const float fit = std::min(dst.width / info.width, dst.height / info.height);
    const float w = info.width * fit, h = info.height * fit;
    const PixelBox box{dst.x + (dst.width - w) / 2, dst.y + (dst.height - h) / 2, w, h};
    ctx.device.DrawImage(sprite, box, c, nullptr, -ctx.rotationDeg);
    return;
  }
  if (sliceBorder > 0) {
    DrawNineSlice(ctx.device, sprite, info, dst, sliceBorder, ctx.Scale(), c);
    return;
  }
  ctx.device.DrawImage(sprite, dst, c, nullptr, -ctx.rotationDeg);
}

void RawImage::Draw(UiRenderContext& ctx) {
  if (texture.empty()) return;
  const Color c = DrawColor();
  if (c.a <= 0) return;
  ctx.device.DrawImage(texture, ctx.ToPixels(ctx.rect), c, nullptr, -ctx.rotationDeg);
}

}  // namespace Platform
