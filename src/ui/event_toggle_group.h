#pragma once

#include <vector>

#include "engine/game_object.h"
#include "toolkit/ui.h"

namespace Template_28::UI::Utils {

// Keeps its toggles in the toggle group of its object while it is active and
// raises one event with the toggle that is on whenever one is switched on.
class EventToggleGroup : public Platform::Component {
 public:
  // Raised with the toggle that is on (or none).
  class ToggleGroupEvent : public Platform::UiEvent<Platform::Toggle*> {};

  ToggleGroupEvent onActiveTogglesChanged;
  std::vector<Platform::Toggle*> toggles;
  Platform::ToggleGroup* toggleGroup = nullptr;

  void Wake() override;
  void OnEnable() override;
  void OnDisable() override;

  void AddToggle(Platform::Toggle* newToggle);
  // Empties the list; the former members keep their group and listeners.
  void ClearToggles();
  void RemoveAllToggles();
  std::vector<Platform::Toggle*>& GetToggles() { return toggles; }

 private:
  void RemoveListeners();
  void SubscribeListeners();
  void HandleToggleValueChanged(bool isOn);
};

}  // namespace Template_28::UI::Utils
