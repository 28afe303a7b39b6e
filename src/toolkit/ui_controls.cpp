#include <algorithm>
#include <functional>

#include "toolkit/ui.h"

namespace Platform {

// ---- Selectable ----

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

// ---- Button ----

void Button::OnPointerClick(const PointerData&) {
  Click();
}

void Button::Click() {
  if (!interactable_ || !isActiveAndEnabled()) return;
  onClick.Invoke();
}

// ---- BackKeyButton ----

void BackKeyButton::OnBackKey() {
  if (button && button->interactable() && button->isActiveAndEnabled()) button->Click();
}

void BackKeyButton::OnEnable() {
  if (auto* ui = UiSystem::Of(engine())) ui->HoldInputAfterScreenChange();
}

void BackKeyButton::OnDisable() {
  if (auto* ui = UiSystem::Of(engine())) ui->HoldInputAfterScreenChange();
}

// ---- Toggle ----

void Toggle::SetIsOn(bool value) {
  Apply(value, true);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
  Apply(value, false);
}

void Toggle::Apply(bool value, bool notify) {
  if (isOn_ == value) return;
  const bool previous = isOn_;
  isOn_ = value;
  if (group_ && (isOn_ || (!group_->allowSwitchOff && !group_->AnyTogglesOn()))) {
    isOn_ = true;
    group_->NotifyToggleOn(this, notify);
  }
  ShowCheckmark();
  if (notify && previous != isOn_) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowCheckmark() {
  if (checkmark) checkmark->SetEnabled(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
  if (group_ == group) return;
  if (group_) group_->UnregisterToggle(this);
  group_ = group;
  if (!group_) return;
  group_->RegisterToggle(this);
  if (isOn_) group_->NotifyToggleOn(this, true);
}

void Toggle::OnPointerClick(const PointerData&) {
  if (!interactable_ || !isActiveAndEnabled()) return;
  SetIsOn(!isOn_);
}

void Toggle::Submit() {
  if (!interactable_ || !isActiveAndEnabled()) return;
  SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  ShowCheckmark();
}

void Toggle::OnDestroy() {
  Selectable::OnDestroy();
  SetGroup(nullptr);
}

// ---- ToggleGroup ----

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  if (!toggle || std::find(toggles_.begin(), toggles_.end(), toggle) != toggles_.end()) return;
  toggles_.push_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  toggles_.erase(std::remove(toggles_.begin(), toggles_.end(), toggle), toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
  // Copied: switching a toggle off may run listeners that change the group.
  const std::vector<Toggle*> members = toggles_;
  for (Toggle* other : members) {
    if (other == toggle || !other->isOn()) continue;
    if (notify) {
      other->SetIsOn(false);
    } else {
      other->SetIsOnWithoutNotify(false);
    }
  }
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> on;
  for (Toggle* t : toggles_) {
    if (t->isOn()) on.push_back(t);
  }
  return on;
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](Toggle* t) { return t->isOn(); });
}

void ToggleGroup::OnDestroy() {
  for (Toggle* t : toggles_) t->group_ = nullptr;
  toggles_.clear();
}

}  // namespace Platform
