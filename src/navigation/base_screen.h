#pragma once

#include "engine/game_object.h"

namespace Platform {
class Button;
class Injector;
}  // namespace Platform

namespace Template_28::Core {

class WindowsManager;
class ClickSound;

// An older stand-alone close-button component, kept apart from the
// controller and view pair.
class BaseScreen : public Platform::Component {
 public:
  Platform::Button* closeButton = nullptr;
  WindowsManager* windowsManager = nullptr;
  ClickSound* soundsManager = nullptr;

  void Inject(Platform::Injector& injector) override;

  // Overridable operations, in their fixed order.
  void Wake() override;
  void OnDestroy() override;
  virtual void OnCloseEvent();
};

}  // namespace Template_28::Core
