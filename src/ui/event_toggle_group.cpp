#include "ui/event_toggle_group.h"

#include <algorithm>

namespace Template_28::UI::Utils {

void EventToggleGroup::Wake() {
  toggleGroup = GetComponent<Platform::ToggleGroup>();
}

void EventToggleGroup::OnEnable() {
  RemoveListeners();
  SubscribeListeners();
}

void EventToggleGroup::OnDisable() {
  RemoveListeners();
}

void EventToggleGroup::AddToggle(Platform::Toggle* newToggle) {
  if (std::find(toggles.begin(), toggles.end(), newToggle) != toggles.end()) return;
  toggles.push_back(newToggle);
  RemoveListeners();
  SubscribeListeners();
}

void EventToggleGroup::ClearToggles() {
  toggles.clear();
}

void EventToggleGroup::RemoveAllToggles() {
  RemoveListeners();
  ClearToggles();
}

void EventToggleGroup::RemoveListeners() {
  for (Platform::Toggle* toggle : toggles) {
    if (!toggle) continue;
    // Every listener added by code goes, not only ours.
    toggle->onValueChanged.RemoveAllListeners();
    toggle->SetGroup(nullptr);
  }
}

void EventToggleGroup::SubscribeListeners() {
  for (Platform::Toggle* toggle : toggles) {
    if (!toggle) continue;
    toggle->SetGroup(toggleGroup);
    toggle->onValueChanged.AddListener(
        Platform::Bind(this, &EventToggleGroup::HandleToggleValueChanged));
  }
}

void EventToggleGroup::HandleToggleValueChanged(bool isOn) {
  if (!isOn) return;
  Platform::Toggle* active = nullptr;
  if (toggleGroup) {
    const auto on = toggleGroup->ActiveToggles();
    if (!on.empty()) active = on.front();
  }
  onActiveTogglesChanged.Invoke(active);
}

}  // namespace Template_28::UI::Utils
