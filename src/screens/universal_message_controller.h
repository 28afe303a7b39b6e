#pragma once

#include <string>
#include <utility>

#include "engine/action.h"
#include "navigation/base_screen_controller.h"
#include "navigation/screen_roles.h"
#include "toolkit/ui.h"

namespace Template_28::UI::UniversalMessage {

class UniversalMessageView;

// The message popup the window manager shows over the current screen. The
// back key, when the popup is on top, closes it as its OK button does.
class UniversalMessageController : public Core::BaseScreenController,
                                   public Platform::BackKeyHandler,
                                   public Core::MessageScreenRole {
 public:
  void Wake() override;
  void Subscribe() override;

  // Shows the text as given: no formatting, no lookup.
  void SetMessage(std::string text) override;
  void OnYesButtonClick();
  void OnBackKey() override { OnYesButtonClick(); }

  // A settable slot; the popup itself never calls it.
  const Platform::Action<>& ShownCallback() const { return shownCallback; }
  void SetShownCallback(Platform::Action<> value) { shownCallback = std::move(value); }

 private:
  // Sizes the message area to the text, up to its most.
  void FitToText();

  UniversalMessageView* currentView = nullptr;
  Platform::Action<> shownCallback;
};

}  // namespace Template_28::UI::UniversalMessage
