#pragma once

#include "navigation/base_screen_controller.h"

namespace Template_28::Core {

class BaseScreenViewWithClose;

// A screen whose close button always asks the ads facade for an interstitial
// and goes back afterwards, on the main thread at the end of a later frame.
class BaseScreenControllerWithClose : public BaseScreenController {
 public:
  void Wake() override;
  void Enabled() override;
  void Disabled() override;
  // The close button's click.
  virtual void OnCloseEvent();

 protected:
  // The view seen as a close-button view; empty if it is of another kind.
  BaseScreenViewWithClose* currentView = nullptr;
};

}  // namespace Template_28::Core
