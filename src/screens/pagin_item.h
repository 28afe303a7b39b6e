#pragma once

#include "engine/action.h"
#include "engine/game_object.h"
#include "engine/subscriptions.h"

namespace Platform {
class Button;
class Injector;
}  // namespace Platform
namespace Template_28::Core {
class SoundsManager;
}

namespace Template_28::UI::Items {

// A pagination button with a selection overlay.
class PaginItem : public Platform::Component {
 public:
  // Run with Id on a click, if set.
  Platform::Action<int> OnItemClick;
  // Authored: shown while selected.
  Platform::GameObject* overlayGo = nullptr;

  int Id() const { return id; }
  void SetId(int value) { id = value; }

  void Inject(Platform::Injector& injector) override;
  void Wake() override;
  void OnDestroy() override;

  void SetSelected(bool value);
  void OnItemBtnClick();

 private:
  int id = 0;
  Core::SoundsManager* soundsManager = nullptr;
  Platform::Button* button = nullptr;
  Platform::Subscriptions buttonListener;
};

}  // namespace Template_28::UI::Items
