#include <cstring>

#include "toolkit/ui_internal.h"

namespace Platform::UiDetail {

namespace {

constexpr std::uint64_t kFnvOffset = 1469598103934665603ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

std::uint64_t Mix(std::uint64_t hash, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * kFnvPrime;
  return hash;
}

std::uint64_t MixFloats(std::uint64_t hash, std::initializer_list<float> values) {
  for (float v : values) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    hash = Mix(hash, &bits, sizeof bits);
  }
  return hash;
}

}  // namespace

void FrameRecorder::Begin(RenderDevice& target) {
  target_ = &target;
  calls_.clear();
  text_.clear();
  hash_ = kFnvOffset;
}

std::uint64_t FrameRecorder::Fingerprint() const {
  const int size[2] = {target_ ? target_->OutputWidth() : 0, target_ ? target_->OutputHeight() : 0};
  return Mix(hash_, size, sizeof size);
}

void FrameRecorder::Add(const Call& call, std::string_view text) {
  Call c = call;
  c.textAt = static_cast<std::uint32_t>(text_.size());
  c.textLength = static_cast<std::uint32_t>(text.size());
  text_.append(text);
  calls_.push_back(c);
  // Field by field: padding bytes hold nothing that matters.
  const auto op = static_cast<std::uint8_t>(c.op);
  hash_ = Mix(hash_, &op, 1);
  hash_ = Mix(hash_, &c.bold, 1);
  hash_ =
      MixFloats(hash_, {c.box.x, c.box.y, c.box.width, c.box.height, c.src.x, c.src.y, c.src.width,
                        c.src.height, c.color.r, c.color.g, c.color.b, c.color.a, c.value});
  hash_ = Mix(hash_, &c.textLength, sizeof c.textLength);
  hash_ = Mix(hash_, text.data(), text.size());
}

void FrameRecorder::FillRect(const PixelBox& box, Color color) {
  Add(Call{Op::Fill, false, box, {}, color});
}

void FrameRecorder::FillRoundedRect(const PixelBox& box, float radius, Color color) {
  Add(Call{Op::Rounded, false, box, {}, color, radius});
}

void FrameRecorder::StrokeRoundedRect(const PixelBox& box, float radius, float thickness,
                                      Color color) {
  Add(Call{Op::Stroke, false, box, PixelBox{0, 0, thickness, 0}, color, radius});
}

void FrameRecorder::DrawImage(const std::string& path, const PixelBox& dst, Color tint,
                              const PixelBox* src, float rotationDeg) {
  Add(Call{src ? Op::ImagePart : Op::Image, false, dst, src ? *src : PixelBox{}, tint, rotationDeg},
      path);
}

void FrameRecorder::PushClip(const PixelBox& box) {
  Add(Call{Op::Clip, false, box});
}

void FrameRecorder::PopClip() {
  Add(Call{Op::Unclip});
}

void FrameRecorder::DrawText(std::string_view utf8, const FontStyle& style, float x, float y,
                             Color color) {
  Add(Call{Op::Text, style.bold, PixelBox{x, y, 0, 0}, {}, color, style.sizePx}, utf8);
}

void FrameRecorder::Replay() const {
  RenderDevice& d = *target_;
  std::string path;
  for (const Call& c : calls_) {
    const std::string_view text(text_.data() + c.textAt, c.textLength);
    switch (c.op) {
      case Op::Fill:
        d.FillRect(c.box, c.color);
        break;
      case Op::Rounded:
        d.FillRoundedRect(c.box, c.value, c.color);
        break;
      case Op::Stroke:
        d.StrokeRoundedRect(c.box, c.value, c.src.width, c.color);
        break;
      case Op::Image:
      case Op::ImagePart:
        path.assign(text);
        d.DrawImage(path, c.box, c.color, c.op == Op::ImagePart ? &c.src : nullptr, c.value);
        break;
      case Op::Clip:
        d.PushClip(c.box);
        break;
      case Op::Unclip:
        d.PopClip();
        break;
      case Op::Text:
        d.DrawText(text, FontStyle{c.value, c.bold}, c.box.x, c.box.y, c.color);
        break;
    }
  }
}

}  // namespace Platform::UiDetail
