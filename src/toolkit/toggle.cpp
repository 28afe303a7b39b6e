#include "toolkit/toggle.h"

#include <algorithm>

#include "toolkit/ui.h"

namespace Platform {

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
