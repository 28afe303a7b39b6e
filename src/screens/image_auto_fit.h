#pragma once

#include "engine/game_object.h"

namespace Platform {
class Image;
class RectTransform;
}  // namespace Platform

namespace Template_28::UI::Utils {

// Fits its image's rectangle into a box, keeping the picture's aspect.
class ImageAutoFit : public Platform::Component {
 public:
  // Authored: the box, in layout units.
  float neededWidth = 456;
  float neededHeight = 266;

  void Wake() override;
  void SetAutoSize();

 private:
  Platform::RectTransform* rectTransform = nullptr;
  Platform::Image* image = nullptr;
};

}  // namespace Template_28::UI::Utils
