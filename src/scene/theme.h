#pragma once

#include "platform/render.h"

// The app's look: colours, type sizes and shape, in canvas units. The toolkit
// has no palette of its own; the scene gives it the app's (its background and
// focus ring) when it builds the scene.
namespace AddonShelf::Theme {

using Platform::Color;

inline constexpr Color kBackground = Color::Hex(0x141821);
inline constexpr Color kSurface = Color::Hex(0x1F2533);
inline constexpr Color kRaised = Color::Hex(0x2A3244);
inline constexpr Color kPrimary = Color::Hex(0x5FBF4A);
inline constexpr Color kPrimaryPressed = Color::Hex(0x4AA336);
inline constexpr Color kAccent = Color::Hex(0xF2B33D);
inline constexpr Color kText = Color::Hex(0xF4F6FA);
inline constexpr Color kTextSecondary = Color::Hex(0xA9B3C6);
inline constexpr Color kDisabled = Color::Hex(0x5C667A);
inline constexpr Color kError = Color::Hex(0xE5534B);
inline constexpr Color kDim = Color{0, 0, 0, 0.6f};
// Dark text on the grass-green buttons keeps contrast above 4.5:1.
inline constexpr Color kOnPrimary = Color::Hex(0x0E1A0B);

inline constexpr float kTitle = 64;
inline constexpr float kHeader = 56;
inline constexpr float kButton = 44;
inline constexpr float kBody = 40;
inline constexpr float kCaption = 32;

inline constexpr float kCardRadius = 32;
inline constexpr float kButtonRadius = 28;
inline constexpr float kUnit = 24;
inline constexpr float kMargin = 48;
inline constexpr float kButtonHeight = 132;
inline constexpr float kHeaderHeight = 180;
inline constexpr float kCanvasWidth = 1080;
inline constexpr float kCanvasHeight = 1920;
// Width of cards and full-width buttons: the canvas less both screen margins.
inline constexpr float kContentWidth = kCanvasWidth - 2 * kMargin;

}  // namespace AddonShelf::Theme
