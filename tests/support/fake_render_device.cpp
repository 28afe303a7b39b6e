#include "support/fake_render_device.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"

namespace TestSupport {

std::size_t CodePoints(std::string_view utf8) {
  std::size_t count = 0;
  for (unsigned char c : utf8) {
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

FakeRenderDevice::FakeRenderDevice(int width, int height) : width_(width), height_(height) {}

void FakeRenderDevice::SetOutputSize(int width, int height) {
  width_ = width;
  height_ = height;
}

void FakeRenderDevice::SetImageSize(const std::string& path, int width, int height) {
  images_[path] = Platform::ImageInfo{width, height, true};
}

std::vector<DrawCall> FakeRenderDevice::CallsOf(DrawCall::Kind kind) const {
  std::vector<DrawCall> out;
  for (const DrawCall& c : calls_) {
    if (c.kind == kind) out.push_back(c);
  }
  return out;
}

std::vector<std::string> FakeRenderDevice::Texts() const {
  std::vector<std::string> out;
  for (const DrawCall& c : calls_) {
    if (c.kind == DrawCall::Kind::Text) out.push_back(c.text);
  }
  return out;
}

void FakeRenderDevice::BeginFrame(Platform::Color clear) {
  calls_.clear();
  lastClear = clear;
}

void FakeRenderDevice::EndFrame() {
  ++frames_;
}

void FakeRenderDevice::FillRect(const Platform::PixelBox& box, Platform::Color color) {
  DrawCall c;
  c.kind = DrawCall::Kind::FillRect;
  c.box = box;
  c.color = color;
  calls_.push_back(c);
}

void FakeRenderDevice::FillRoundedRect(const Platform::PixelBox& box, float radius,
                                       Platform::Color color) {
  DrawCall c;
  c.kind = DrawCall::Kind::FillRoundedRect;
  c.box = box;
  c.radius = radius;
  c.color = color;
  calls_.push_back(c);
}

void FakeRenderDevice::DrawImage(const std::string& path, const Platform::PixelBox& dst,
                                 Platform::Color tint, const Platform::PixelBox* src,
                                 float rotationDeg) {
  DrawCall c;
  c.kind = DrawCall::Kind::Image;
  c.path = path;
  c.box = dst;
  c.color = tint;
  if (src) c.src = *src;
  c.rotationDeg = rotationDeg;
  c.placeholder = !images_.count(path);
  if (c.placeholder && reported_.insert(path).second) {
    Platform::Log::Error("Cannot load image -> " + path);
  }
  calls_.push_back(c);
}

Platform::ImageInfo FakeRenderDevice::GetImageInfo(const std::string& path) {
  auto it = images_.find(path);
  return it == images_.end() ? Platform::ImageInfo{} : it->second;
}

void FakeRenderDevice::PushClip(const Platform::PixelBox& box) {
  DrawCall c;
  c.kind = DrawCall::Kind::PushClip;
  c.box = box;
  calls_.push_back(c);
}

void FakeRenderDevice::PopClip() {
  DrawCall c;
  c.kind = DrawCall::Kind::PopClip;
  calls_.push_back(c);
}

Platform::TextMetrics FakeRenderDevice::MeasureText(std::string_view utf8,
                                                    const Platform::FontStyle& style) {
  ++measures_;
  const float advance = style.bold ? kBoldAdvance : kAdvance;
  if (wholePixelGlyphs) {
    const float px = std::max(1.0f, std::round(style.sizePx));
    return Platform::TextMetrics{static_cast<float>(CodePoints(utf8)) * std::ceil(advance * px),
                                 std::round(kLineHeight * px)};
  }
  return Platform::TextMetrics{static_cast<float>(CodePoints(utf8)) * advance * style.sizePx,
                               kLineHeight * style.sizePx};
}

void FakeRenderDevice::DrawText(std::string_view utf8, const Platform::FontStyle& style, float x,
                                float y, Platform::Color color) {
  DrawCall c;
  c.kind = DrawCall::Kind::Text;
  c.text = std::string(utf8);
  c.style = style;
  c.box = Platform::PixelBox{x, y, 0, 0};
  c.color = color;
  calls_.push_back(c);
}

}  // namespace TestSupport
