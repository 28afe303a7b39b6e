#pragma once

#include "navigation/base_screen_view_with_header.h"

namespace Platform {
class Button;
class ContentSizeFitter;
class ScrollRect;
}  // namespace Platform

namespace Template_28::UI::Privacy {

// The privacy policy text in a scrolling area, with accept and close buttons.
class PrivacyScreenView : public Core::BaseScreenViewWithHeader {
 public:
  Platform::ScrollRect* descriptionScrollRect = nullptr;
  Platform::Button* acceptButton = nullptr;
  // Sizes the scrolled content to its text.
  Platform::ContentSizeFitter* contentFitter = nullptr;

  Platform::ContentSizeFitter* ContentFitter() const { return contentFitter; }
  Platform::Button* AcceptButton() const { return acceptButton; }
  Platform::ScrollRect* DescriptionScrollRect() const { return descriptionScrollRect; }
};

}  // namespace Template_28::UI::Privacy
