#include "backends/sdl/window_placement.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace Platform::Sdl {
namespace {

// Larger than any screen, smaller than any overflow.
constexpr int kMaxCoordinate = 1 << 16;

int Scaled(int units, float density) {
  return static_cast<int>(std::lround(static_cast<float>(units) * density));
}

// The part of a display a window's own area may take: its usable area less
// the window manager's frame.
ScreenRect Inner(const DisplayArea& display) {
  const int top = Scaled(kFrameTop, display.density);
  const int side = Scaled(kFrameSide, display.density);
  const ScreenRect& u = display.usable;
  return ScreenRect{u.x + side, u.y + top, std::max(0, u.width - 2 * side),
                    std::max(0, u.height - top - side)};
}

// Centred in the inner area, but never so far up or left that the title bar
// leaves the display: a window larger than the display hangs off its right
// and bottom, where nothing needed to move or close it is.
ScreenRect Centred(const ScreenRect& inner, int width, int height) {
  return ScreenRect{inner.x + std::max(0, (inner.width - width) / 2),
                    inner.y + std::max(0, (inner.height - height) / 2), width, height};
}

}  // namespace

WindowPlacement PlaceWindow(const std::vector<DisplayArea>& displays,
                            const PlacementRequest& request) {
  const DisplayArea first =
      displays.empty() ? DisplayArea{ScreenRect{0, 0, kBaseWindowWidth, kBaseWindowHeight}, 1}
                       : displays.front();
  const ScreenRect inner = Inner(first);
  WindowPlacement placement;
  // The minimum grows with the density, but never beyond what the display
  // holds (nor under the legible minimum).
  placement.minWidth =
      std::max(kMinWindowWidth, std::min(Scaled(kMinWindowWidth, first.density), inner.width));
  placement.minHeight =
      std::max(kMinWindowHeight, std::min(Scaled(kMinWindowHeight, first.density), inner.height));

  if (request.width || request.height) {
    const int width = request.width.value_or(kBaseWindowWidth);
    const int height = request.height.value_or(kBaseWindowHeight);
    placement.rect = Centred(inner, width, height);
    placement.minWidth = std::min(placement.minWidth, width);
    placement.minHeight = std::min(placement.minHeight, height);
    return placement;
  }

  if (request.stored) {
    const WindowGeometry& stored = *request.stored;
    const auto fits = [&](const DisplayArea& display) {
      return display.usable.Contains(stored.rect);
    };
    const bool legible =
        stored.rect.width >= kMinWindowWidth && stored.rect.height >= kMinWindowHeight;
    if (legible && std::any_of(displays.begin(), displays.end(), fits)) {
      placement.rect = stored.rect;
      placement.maximized = stored.maximized;
      placement.minWidth = std::min(placement.minWidth, stored.rect.width);
      placement.minHeight = std::min(placement.minHeight, stored.rect.height);
      return placement;
    }
    placement.warning = "The saved window place (" + std::to_string(stored.rect.width) + " x " +
                        std::to_string(stored.rect.height) + " at " +
                        std::to_string(stored.rect.x) + ", " + std::to_string(stored.rect.y) +
                        ") fits no connected display; the window opens centred instead";
  }

  // The base size at the display's density, shrunk in its shape to fit,
  // never under the minimum.
  int width = Scaled(kBaseWindowWidth, first.density);
  int height = Scaled(kBaseWindowHeight, first.density);
  const float shrink = std::min({1.0f, static_cast<float>(inner.width) / static_cast<float>(width),
                                 static_cast<float>(inner.height) / static_cast<float>(height)});
  if (shrink < 1) {
    width =
        std::min(inner.width, static_cast<int>(std::lround(static_cast<float>(width) * shrink)));
    height =
        std::min(inner.height, static_cast<int>(std::lround(static_cast<float>(height) * shrink)));
  }
  width = std::max(width, placement.minWidth);
  height = std::max(height, placement.minHeight);
  placement.rect = Centred(inner, width, height);
  return placement;
}

std::string FormatGeometry(const WindowGeometry& geometry) {
  const nlohmann::json json = {{"x", geometry.rect.x},
                               {"y", geometry.rect.y},
                               {"width", geometry.rect.width},
                               {"height", geometry.rect.height},
                               {"maximized", geometry.maximized}};
  return json.dump(2) + "\n";
}

std::optional<WindowGeometry> ParseGeometry(const std::string& text) {
  const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  const auto whole = [&](const char* key, int low, int high) -> std::optional<int> {
    const auto it = json.find(key);
    if (it == json.end() || !it->is_number_integer()) return std::nullopt;
    const auto value = it->get<long long>();
    if (value < low || value > high) return std::nullopt;
    return static_cast<int>(value);
  };
  const auto x = whole("x", -kMaxCoordinate, kMaxCoordinate);
  const auto y = whole("y", -kMaxCoordinate, kMaxCoordinate);
  const auto width = whole("width", 1, kMaxCoordinate);
  const auto height = whole("height", 1, kMaxCoordinate);
  const auto maximized = json.find("maximized");
  if (!x || !y || !width || !height || maximized == json.end() || !maximized->is_boolean()) {
    return std::nullopt;
  }
  return WindowGeometry{ScreenRect{*x, *y, *width, *height}, maximized->get<bool>()};
}

}  // namespace Platform::Sdl
