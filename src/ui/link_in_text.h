#pragma once

#include "engine/game_object.h"
#include "toolkit/ui.h"

namespace Template_28::UI::Utils {

// Opens the link under a tap on the rich-text label of its object; the link's
// identifier is the URL, handed on unchanged when it is an http, https or
// mailto URL (Platform::IsOpenableUrl) and refused with a warning otherwise.
class LinkInText : public Platform::Component, public Platform::PointerHandler {
 public:
  // Also makes the label a raycast target, so taps reach it.
  void Wake() override;
  bool HandlesClick() const override { return true; }
  void OnPointerClick(const Platform::PointerData& data) override;

 private:
  Platform::Label* _text = nullptr;
};

}  // namespace Template_28::UI::Utils
