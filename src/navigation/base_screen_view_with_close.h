#pragma once

#include "navigation/base_screen_view.h"

namespace Platform {
class Button;
}

namespace Template_28::Core {

// A screen view with a close button (which may be absent).
class BaseScreenViewWithClose : public BaseScreenView {
 public:
  Platform::Button* closeButton = nullptr;

  Platform::Button* CloseButton() const { return closeButton; }
};

}  // namespace Template_28::Core
