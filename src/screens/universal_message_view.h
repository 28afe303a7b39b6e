#pragma once

#include "navigation/base_screen_view.h"

namespace Platform {
class Button;
class Label;
class LayoutElement;
class ScrollRect;
}  // namespace Platform

namespace Template_28::UI::UniversalMessage {

// One short text with a single confirm button. With a message area the popup
// is as tall as its text, up to maxMessageHeight; a longer text scrolls.
class UniversalMessageView : public Core::BaseScreenView {
 public:
  Platform::Label* messageText = nullptr;
  Platform::Button* yesButton = nullptr;
  // Authored, optional: the scrolling area that holds messageText, sized in
  // the popup's column by its layout element, and the text's width in it.
  Platform::ScrollRect* messageScroll = nullptr;
  Platform::LayoutElement* messageArea = nullptr;
  float messageWidth = 0;
  float minMessageHeight = 0;
  float maxMessageHeight = 0;

  Platform::Button* YesButton() const { return yesButton; }
  Platform::Label* MessageText() const { return messageText; }
};

}  // namespace Template_28::UI::UniversalMessage
