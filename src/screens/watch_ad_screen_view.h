#pragma once

#include "navigation/base_screen_view.h"

namespace Platform {
class Button;
}

namespace Template_28::Ads {

class WatchAdScreenView : public Core::BaseScreenView {
 public:
  // Authored.
  Platform::Button* yesButton = nullptr;
  Platform::Button* noButton = nullptr;

  Platform::Button* YesButton() const { return yesButton; }
  Platform::Button* NoButton() const { return noButton; }
};

}  // namespace Template_28::Ads
