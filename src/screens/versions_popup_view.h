#pragma once

#include "navigation/base_screen_view_with_header.h"

namespace Platform {
class Label;
}

namespace Template_28::UI::Versions {

class VersionsPopupView : public Core::BaseScreenViewWithHeader {
 public:
  // Authored.
  Platform::Label* versionsText = nullptr;

  Platform::Label* VersionsText() const { return versionsText; }
};

}  // namespace Template_28::UI::Versions
