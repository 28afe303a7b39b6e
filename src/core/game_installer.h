#pragma once

#include "engine/game_object.h"
#include "engine/injection.h"

namespace Template_28::Core {

// The composition root: binds the five shared services so that every
// component's references are filled before anything wakes.
class GameInstaller : public Platform::Component, public Platform::InstallerBase {
 public:
  Platform::GameObject* appCore = nullptr;     // carries AppCore, WindowsManager, SoundsManager
  Platform::GameObject* adsManager = nullptr;  // carries AdsManager

  void InstallBindings(Platform::Injector& injector) override;
};

}  // namespace Template_28::Core
