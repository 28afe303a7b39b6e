#pragma once

#include "navigation/base_screen_controller_with_close.h"

namespace Template_28::UI::Help {

class HelpScreenView;

class HelpScreenController : public Core::BaseScreenControllerWithClose {
 public:
  void Wake() override;
  void Subscribe() override;
  // The common close, then the window manager's own close of this screen.
  void OnCloseEvent() override;

  void OnPolicyButtonClick();

 private:
  HelpScreenView* currentView = nullptr;
};

}  // namespace Template_28::UI::Help
