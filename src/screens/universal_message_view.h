#pragma once

#include "navigation/base_screen_view.h"

namespace Platform {
class Button;
class Label;
}  // namespace Platform

namespace Template_28::UI::UniversalMessage {

// One short text with a single confirm button.
class UniversalMessageView : public Core::BaseScreenView {
 public:
  Platform::Label* messageText = nullptr;
  Platform::Button* yesButton = nullptr;

  Platform::Button* YesButton() const { return yesButton; }
  Platform::Label* MessageText() const { return messageText; }
};

}  // namespace Template_28::UI::UniversalMessage
