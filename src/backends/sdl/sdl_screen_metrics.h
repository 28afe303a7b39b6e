#pragma once

#include <optional>
#include <string_view>

#include "platform/render.h"
#include "platform/screen.h"

namespace Platform::Sdl {

// "X,Y,W,H" in pixels, origin at the bottom left (as `--safe-area` takes
// it): four non-negative numbers, width and height positive. nullopt for
// anything else.
std::optional<PixelRect> ParseSafeArea(std::string_view text);

// The output's size (the window's drawable size, or the offscreen surface)
// and its safe area: the whole output unless one was set.
class SdlScreenMetrics final : public ScreenMetrics {
 public:
  explicit SdlScreenMetrics(const RenderDevice& output) : output_(output) {}

  int Width() const override { return output_.OutputWidth(); }
  int Height() const override { return output_.OutputHeight(); }
  // The set area cut to the output, which may have been resized since; the
  // whole output when nothing of it is left.
  PixelRect SafeArea() const override;

  void SetSafeArea(std::optional<PixelRect> area) { safeArea_ = area; }

 private:
  const RenderDevice& output_;
  std::optional<PixelRect> safeArea_;
};

}  // namespace Platform::Sdl
