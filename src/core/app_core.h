#pragma once

#include <memory>
#include <string>

#include "catalogue/mod_catalogue.h"
#include "catalogue/mod_description.h"
#include "catalogue/mod_descriptions_so.h"
#include "catalogue/saving_result.h"
#include "engine/engine.h"
#include "engine/injection.h"
#include "engine/tasks.h"

namespace Template_28::Core {

class WindowsManager;
class SoundsManager;

// Start-up sequence (sound level, locale, installer callbacks), catalogue
// lookups and the end of a manual install.
class AppCore : public Platform::Component, public ModCatalogue {
 public:
  ModDescriptionsSO* modDescriptions = nullptr;  // set in the scene
  WindowsManager* windowsManager = nullptr;
  SoundsManager* soundsManager = nullptr;

  const ModDescription& GetModDescription(int id) override;
  const ModDescription& GetSubModDescription(int id) override;

  // Ends the manual save on the screens (the window manager's
  // HideSavingPopup): a saved file is announced by its name and folder, a
  // failure as a failure, never as a saved file.
  void SetSavingResult(SavingResult status);
  void SavingSucceful();
  // The plugin's error text, possibly empty, is logged as a warning; the
  // reason it names, if any, is told.
  void SavingUnssucceful(std::string error);

  void Inject(Platform::Injector& injector) override;
  void Start() override;
  void OnDestroy() override;

  // The start-up task: level and locale at once, callbacks after 0.5 s.
  Platform::Task StartupJob();

 private:
  void RegisterInstallerCallbacks();

  // The installer's reports come from a thread of the plugin's; they reach
  // this component only through the engine's main-thread queue, and not at
  // all once it is gone.
  std::shared_ptr<Platform::MainThreadLink> link_;
};

}  // namespace Template_28::Core
