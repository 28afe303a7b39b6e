#pragma once

#include "navigation/base_screen_view_with_close.h"

namespace Platform {
class Button;
}

namespace Template_28::UI::Help {

// The instructions, with a close button and a way to the privacy policy.
class HelpScreenView : public Core::BaseScreenViewWithClose {
 public:
  Platform::Button* policyBtn = nullptr;

  Platform::Button* PolicyBtn() const { return policyBtn; }
};

}  // namespace Template_28::UI::Help
