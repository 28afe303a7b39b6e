#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render.h"

namespace TestSupport {

// One call a frame made on the fake device.
struct DrawCall {
  enum class Kind { FillRect, FillRoundedRect, Image, Text, PushClip, PopClip };
  Kind kind = Kind::FillRect;
  Platform::PixelBox box{};
  Platform::Color color{};
  float radius = 0;
  std::string path;  // images
  std::optional<Platform::PixelBox> src;
  float rotationDeg = 0;
  bool placeholder = false;  // an image that could not be read
  std::string text;          // texts
  Platform::FontStyle style{};
};

// A render device that records what is drawn and measures text the same way
// on every machine: each UTF-8 code point is 0.55 x size wide (0.6 bold), a
// line is 1.2 x size high. Images have the sizes set with SetImageSize; any
// other path is missing and draws a placeholder, reported once in the log.
class FakeRenderDevice : public Platform::RenderDevice {
 public:
  static constexpr float kAdvance = 0.55f;
  static constexpr float kBoldAdvance = 0.6f;
  static constexpr float kLineHeight = 1.2f;

  explicit FakeRenderDevice(int width = 1080, int height = 1920);

  void SetOutputSize(int width, int height);
  void SetImageSize(const std::string& path, int width, int height);

  // The calls of the frame being drawn or, after EndFrame, of the last one.
  const std::vector<DrawCall>& Calls() const { return calls_; }
  std::vector<DrawCall> CallsOf(DrawCall::Kind kind) const;
  // Texts of the last frame, in draw order.
  std::vector<std::string> Texts() const;
  int FrameCount() const { return frames_; }
  long MeasureCount() const { return measures_; }

  int OutputWidth() const override { return width_; }
  int OutputHeight() const override { return height_; }
  void BeginFrame(Platform::Color clear) override;
  void EndFrame() override;
  void FillRect(const Platform::PixelBox& box, Platform::Color color) override;
  void FillRoundedRect(const Platform::PixelBox& box, float radius, Platform::Color color) override;
  void DrawImage(const std::string& path, const Platform::PixelBox& dst, Platform::Color tint,
                 const Platform::PixelBox* src, float rotationDeg) override;
  Platform::ImageInfo GetImageInfo(const std::string& path) override;
  void PushClip(const Platform::PixelBox& box) override;
  void PopClip() override;
  Platform::TextMetrics MeasureText(std::string_view utf8,
                                    const Platform::FontStyle& style) override;
  void DrawText(std::string_view utf8, const Platform::FontStyle& style, float x, float y,
                Platform::Color color) override;
  // The fake keeps no pixels.
  bool SaveScreenshot(const std::string& path) override { return false; }

  Platform::Color lastClear{};
  // Measures as a font does at a whole pixel size: the size rounded, each
  // advance a whole pixel, so widths do not scale in proportion.
  bool wholePixelGlyphs = false;

 private:
  int width_;
  int height_;
  std::map<std::string, Platform::ImageInfo> images_;
  std::set<std::string> reported_;
  std::vector<DrawCall> calls_;
  int frames_ = 0;
  long measures_ = 0;
};

// Code points in a UTF-8 string.
std::size_t CodePoints(std::string_view utf8);

}  // namespace TestSupport
