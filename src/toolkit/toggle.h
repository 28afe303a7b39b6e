#pragma once

#include <vector>

#include "toolkit/controls.h"

namespace Platform {

class ToggleGroup;

// An on/off control. In a group, switching one on switches the others off
// (before its own event is raised), and with allowSwitchOff false the one
// that is on stays on.
class Toggle : public Selectable {
 public:
  UiEvent<bool> onValueChanged;
  Graphic* checkmark = nullptr;  // enabled while on
  bool isOn() const { return isOn_; }
  // Raises onValueChanged only when the value changes.
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  ToggleGroup* group() const { return group_; }
  // Leaves the old group and joins the new one (none for nullptr); joining
  // while on switches the group's other toggles off.
  void SetGroup(ToggleGroup* group);
  void OnPointerClick(const PointerData&) override;
  void Submit() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Apply(bool value, bool notify);
  void ShowCheckmark();
  bool isOn_ = false;
  ToggleGroup* group_ = nullptr;
};

// At most one toggle of the group is on; with allowSwitchOff false, clicking
// the toggle that is on keeps it on.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  void NotifyToggleOn(Toggle* toggle, bool notify);
  // On toggles in registration order.
  std::vector<Toggle*> ActiveToggles() const;
  bool AnyTogglesOn() const;
  const std::vector<Toggle*>& toggles() const { return toggles_; }
  void OnDestroy() override;

 private:
  std::vector<Toggle*> toggles_;
};

}  // namespace Platform
