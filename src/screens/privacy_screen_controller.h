#pragma once

#include "engine/tasks.h"
#include "navigation/base_screen_controller_with_header.h"

namespace Template_28::UI::Privacy {

class PrivacyScreenView;

class PrivacyScreenController : public Core::BaseScreenControllerWithHeader {
 public:
  void Wake() override;
  void Subscribe() override;
  // Shows the screen, then sizes its text anew and scrolls it to the top.
  void ShowThis(bool withoutHide) override;

  void OnAcceptButtonClick();

 private:
  void UpdateLayout();
  Platform::Task UpdateLayoutInternal();

  PrivacyScreenView* currentView = nullptr;
};

}  // namespace Template_28::UI::Privacy
