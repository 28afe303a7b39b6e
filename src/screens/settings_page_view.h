#pragma once

#include "navigation/base_screen_view_with_close.h"

namespace Platform {
class ScrollSnap;
}

namespace Template_28::UI::Settings {

class SettingsPageView : public Core::BaseScreenViewWithClose {
 public:
  // Authored: one panel per available locale, in the service's order.
  Platform::ScrollSnap* scrollSnap = nullptr;

  Platform::ScrollSnap* ScrollSnap() const { return scrollSnap; }
};

}  // namespace Template_28::UI::Settings
