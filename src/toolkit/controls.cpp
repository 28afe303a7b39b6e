#include "toolkit/controls.h"

#include <algorithm>
#include <functional>

#include "toolkit/ui.h"

namespace Platform {

Graphic* Selectable::TintTarget() const {
  return targetGraphic ? targetGraphic : GetComponent<Graphic>();
}

Selectable::State Selectable::CurrentState() const {
  if (!interactable_) return State::Disabled;
  if (pressed_) return State::Pressed;
  if (hovered_) return State::Hovered;
  return State::Normal;
}

namespace {

// Graphics under the control other than its target, leaving out those of
// controls nested inside it, which show their own state.
void ForEachContentGraphic(GameObject& object, const Graphic* target, bool isRoot,
                           const std::function<void(Graphic&)>& body) {
  if (!isRoot && object.GetComponent<Selectable>()) return;
  for (const auto& c : object.components()) {
    if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g != target) body(*g);
  }
  for (const auto& child : object.children()) ForEachContentGraphic(*child, target, false, body);
}

}  // namespace

void Selectable::TintContent(bool disabled) {
  const int state = disabled ? 1 : 0;
  if (state == contentState_) return;
  contentState_ = state;
  const Color tint = disabled ? colors.disabledContent : Color{1, 1, 1, 1};
  ForEachContentGraphic(gameObject(), TintTarget(), true, [&](Graphic& g) { g.tint = tint; });
}

void Selectable::ApplyTint() {
  Graphic* target = TintTarget();
  const State state = CurrentState();
  if (target) {
    switch (state) {
      case State::Disabled:
        target->tint = colors.disabled;
        break;
      case State::Pressed:
        target->tint = colors.pressed;
        break;
      case State::Hovered:
      case State::Normal:
        target->tint = colors.normal;
        break;
    }
    target->lighten = state == State::Hovered ? colors.hoverLighten : 0;
  }
  TintContent(state == State::Disabled);
}

void Selectable::SetInteractable(bool value) {
  interactable_ = value;
  if (!value) pressed_ = false;
  ApplyTint();
}

void Selectable::SetHovered(bool value) {
  if (hovered_ == value) return;
  hovered_ = value;
  ApplyTint();
}

void Selectable::OnPointerDown(const PointerData&) {
  pressed_ = interactable_;
  ApplyTint();
}

void Selectable::OnPointerUp(const PointerData&) {
  pressed_ = false;
  ApplyTint();
}

void Selectable::OnEnable() {
  ApplyTint();
}

void Selectable::OnDisable() {
  pressed_ = false;
  hovered_ = false;
  ApplyTint();
  if (auto* ui = UiSystem::Of(engine())) ui->Forget(this);
}

void Selectable::OnDestroy() {
  if (auto* ui = UiSystem::Of(engine())) ui->Forget(this);
}

void Button::OnPointerClick(const PointerData&) {
  Click();
}

void Button::Click() {
  if (!interactable_ || !isActiveAndEnabled()) return;
  onClick.Invoke();
}

void BackKeyButton::OnBackKey() {
  if (button && button->interactable() && button->isActiveAndEnabled()) button->Click();
}

void BackKeyButton::OnEnable() {
  if (auto* ui = UiSystem::Of(engine())) ui->HoldInputAfterScreenChange();
}

void BackKeyButton::OnDisable() {
  if (auto* ui = UiSystem::Of(engine())) ui->HoldInputAfterScreenChange();
}

}  // namespace Platform
