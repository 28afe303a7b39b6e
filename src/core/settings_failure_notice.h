#pragma once

#include "engine/game_object.h"
#include "engine/injection.h"

namespace Template_28::Core {

class WindowsManager;

// Tells the user, once a run, that the settings could not be saved: the
// first time a flush of the settings store fails, the window manager's
// message says why and that the settings are kept for this run. Later
// failures are only logged by the store.
class SettingsFailureNotice : public Platform::Component {
 public:
  static constexpr const char* kMessageKey = "msg_settings_not_saved";

  WindowsManager* windowsManager = nullptr;

  void Inject(Platform::Injector& injector) override;
  void Update() override;

 private:
  bool told_ = false;
};

}  // namespace Template_28::Core
