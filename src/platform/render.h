#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  static constexpr Color Hex(std::uint32_t rgb, float alpha = 1.0f) {
    return Color{((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f,
                 alpha};
  }
  bool operator==(const Color&) const = default;
};

// A rectangle in output pixels, origin at the top left.
struct PixelBox {
  float x = 0, y = 0, width = 0, height = 0;
};

struct FontStyle {
  float sizePx = 40;
  bool bold = false;
};

struct TextMetrics {
  float width = 0;
  float lineHeight = 0;
};

struct ImageInfo {
  int width = 0;
  int height = 0;
  bool ok = false;
};

// What the UI draws with. The SDL backend implements it for the window and
// for offscreen (headless) frames; images are named by file path and decoded
// on first draw.
class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  virtual int OutputWidth() const = 0;
  virtual int OutputHeight() const = 0;
  virtual void BeginFrame(Color clear) = 0;
  virtual void EndFrame() = 0;  // presents (window) or keeps the frame (offscreen)

  virtual void FillRect(const PixelBox& box, Color color) = 0;
  // Antialiased rounded rectangle; radius in pixels.
  virtual void FillRoundedRect(const PixelBox& box, float radius, Color color) = 0;
  // The outline of a rounded rectangle, thickness pixels wide inside box.
  // Devices without their own draw its four sides.
  virtual void StrokeRoundedRect(const PixelBox& box, float radius, float thickness, Color color) {
    (void)radius;
    const float t = thickness;
    FillRect(PixelBox{box.x, box.y, box.width, t}, color);
    FillRect(PixelBox{box.x, box.y + box.height - t, box.width, t}, color);
    FillRect(PixelBox{box.x, box.y + t, t, box.height - 2 * t}, color);
    FillRect(PixelBox{box.x + box.width - t, box.y + t, t, box.height - 2 * t}, color);
  }
  // Draws the image (or the part src of it, in image pixels) into dst, tinted
  // and rotated (degrees, clockwise) about dst's centre. A missing or corrupt
  // file draws a visible placeholder and logs one error naming it.
  virtual void DrawImage(const std::string& path, const PixelBox& dst, Color tint,
                         const PixelBox* src = nullptr, float rotationDeg = 0) = 0;
  // Pixel size without drawing; ok is false for a missing or unreadable file.
  virtual ImageInfo GetImageInfo(const std::string& path) = 0;

  virtual void PushClip(const PixelBox& box) = 0;
  virtual void PopClip() = 0;

  virtual TextMetrics MeasureText(std::string_view utf8, const FontStyle& style) = 0;
  // One line of text with its line box's top-left corner at (x, y).
  virtual void DrawText(std::string_view utf8, const FontStyle& style, float x, float y,
                        Color color) = 0;

  // Writes the last finished frame as PNG. A window keeps a frame for this
  // only when asked before it is drawn (CaptureNextFrame); offscreen output
  // always has its last frame.
  virtual bool SaveScreenshot(const std::string& path) = 0;
  virtual void CaptureNextFrame() {}
};

}  // namespace Platform
