#include "backends/sdl/sdl_screen_metrics.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

namespace Platform::Sdl {
namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

std::optional<float> ParseNumber(std::string_view s) {
  s = Trim(s);
  if (s.empty() || s.front() == '+' || s.front() == '-') return std::nullopt;
  float value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::fixed);
  if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<PixelRect> ParseSafeArea(std::string_view text) {
  float parts[4];
  for (int i = 0; i < 4; ++i) {
    std::size_t comma = text.find(',');
    bool last = i == 3;
    if (last != (comma == std::string_view::npos)) return std::nullopt;
    std::optional<float> value = ParseNumber(text.substr(0, comma));
    if (!value) return std::nullopt;
    parts[i] = *value;
    if (!last) text.remove_prefix(comma + 1);
  }
  if (parts[2] <= 0 || parts[3] <= 0) return std::nullopt;
  return PixelRect{parts[0], parts[1], parts[2], parts[3]};
}

PixelRect SdlScreenMetrics::SafeArea() const {
  float width = static_cast<float>(Width()), height = static_cast<float>(Height());
  PixelRect whole{0, 0, width, height};
  if (!safeArea_) return whole;
  float x0 = std::clamp(safeArea_->x, 0.0f, width);
  float y0 = std::clamp(safeArea_->y, 0.0f, height);
  float x1 = std::clamp(safeArea_->x + safeArea_->width, 0.0f, width);
  float y1 = std::clamp(safeArea_->y + safeArea_->height, 0.0f, height);
  if (x1 <= x0 || y1 <= y0) return whole;
  return PixelRect{x0, y0, x1 - x0, y1 - y0};
}

}  // namespace Platform::Sdl
