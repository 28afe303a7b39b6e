#pragma once

#include "navigation/base_screen_controller.h"

namespace Template_28::UI::Install {

class InstallScreenViewBase;

// Shared by the install and install-result screens: back and rate us.
class InstallScreenBaseController : public Core::BaseScreenController {
 public:
  void Wake() override;
  void Subscribe() override;
  void Unsubscribe() override;

 protected:
  virtual void OnBackButtonClick();
  void OnRateUsButtonClick();

 private:
  InstallScreenViewBase* currentView = nullptr;
};

}  // namespace Template_28::UI::Install
