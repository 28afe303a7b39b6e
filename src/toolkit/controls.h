#pragma once

// Buttons and toggles.

#include <vector>

#include "engine/game_object.h"
#include "toolkit/graphic.h"
#include "toolkit/pointer_input.h"

namespace Platform {

struct ColorBlock {
  Color normal{1, 1, 1, 1};
  Color pressed{0.82f, 0.82f, 0.82f, 1};
  Color disabled{0.45f, 0.45f, 0.5f, 0.6f};
  // White mixed into the target while the pointer is over the control.
  float hoverLighten = 0.12f;
  // The control's other graphics (its label, its icon) while disabled.
  Color disabledContent{1, 1, 1, 0.45f};
};

// A control with an interactable flag and a visible hovered, pressed and
// disabled state, shown by tinting its target graphic (which defaults to the
// graphic on its own object); while disabled its other graphics fade too.
// The tint follows each change of state; colours or a target set while the
// control is shown take effect at the next one. The UI system tells it when
// the pointer is over it and when it has the keyboard's focus.
class Selectable : public Component, public PointerHandler {
 public:
  enum class State { Normal, Hovered, Pressed, Disabled };
  Graphic* targetGraphic = nullptr;
  ColorBlock colors;
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  bool pressed() const { return pressed_; }
  bool hovered() const { return hovered_; }
  void SetHovered(bool value);
  State CurrentState() const;
  // Enter or Space on the focused control: as a tap would.
  virtual void Submit() {}
  bool HandlesClick() const override { return true; }
  bool ShowsHandAt(Vector2) const override { return interactable_; }
  void OnPointerDown(const PointerData&) override;
  void OnPointerUp(const PointerData&) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  Graphic* TintTarget() const;
  void ApplyTint();
  bool interactable_ = true;
  bool pressed_ = false;
  bool hovered_ = false;

 private:
  void TintContent(bool disabled);
  int contentState_ = -1;  // what the content was last tinted for; -1 never
};

class Button : public Selectable {
 public:
  UiEvent<> onClick;
  void OnPointerClick(const PointerData&) override;
  // As a tap would: raises onClick when interactable and active.
  void Click();
  void Submit() override { Click(); }
};

// Makes its object a back-key layer that presses the button, as a tap would,
// when the button is shown and can be pressed, and otherwise swallows the
// key. A layer appearing or going holds input like a screen change.
class BackKeyButton : public Component, public BackKeyHandler {
 public:
  Button* button = nullptr;
  void OnBackKey() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Platform
