#pragma once

#include "navigation/base_screen_view.h"

namespace Platform {
class Button;
}

namespace Template_28::UI::Install {

// The controls both install screens share.
class InstallScreenViewBase : public Core::BaseScreenView {
 public:
  // Authored.
  Platform::Button* backButton = nullptr;
  Platform::Button* rateUsButton = nullptr;

  Platform::Button* BackButton() const { return backButton; }
  Platform::Button* RateUsButton() const { return rateUsButton; }
};

}  // namespace Template_28::UI::Install
