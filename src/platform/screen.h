#pragma once

namespace Platform {

struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;
};

// The device's screen in pixels; the safe area has its origin at the bottom
// left, as the layout expects.
class ScreenMetrics {
 public:
  virtual ~ScreenMetrics() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual PixelRect SafeArea() const = 0;
};

}  // namespace Platform
