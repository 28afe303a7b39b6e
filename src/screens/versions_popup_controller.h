#pragma once

#include "navigation/base_screen_controller_with_header.h"
#include "navigation/screen_roles.h"

namespace Template_28::UI::Versions {

class VersionsPopupView;

// Shows the localized text of the game versions one mod supports.
class VersionsPopupController : public Core::BaseScreenControllerWithHeader,
                                public Core::VersionsScreenRole {
 public:
  void Wake() override;
  void OnCloseEvent() override;

  // Fills the text for mod id `id` and shows the popup over the current screen.
  void Show(int id) override;

 private:
  VersionsPopupView* currentView = nullptr;
};

}  // namespace Template_28::UI::Versions
