#pragma once

#include "navigation/base_screen_view.h"

namespace Platform {
class GameObject;
class RectTransform;
}  // namespace Platform

namespace Template_28::UI::Loading {

// The loading screen's busy layer and progress fill.
class LoadingScreenView : public Core::BaseScreenView {
 public:
  // Shown during the first second.
  Platform::GameObject* preloaderOverlay = nullptr;
  // The progress bar's fill: its width shows progress; its height is kept.
  Platform::RectTransform* progressImage = nullptr;

  Platform::GameObject* PreloaderOverlay() const { return preloaderOverlay; }
  Platform::RectTransform* ProgressImage() const { return progressImage; }
};

}  // namespace Template_28::UI::Loading
