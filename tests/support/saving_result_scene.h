#pragma once

#include <functional>
#include <string>
#include <vector>

#include "catalogue/mod_descriptions_so.h"
#include "core/app_core.h"
#include "install/install_result_screen_view.h"
#include "install/install_screen_result_controller.h"
#include "support/bridge_fixture.h"
#include "support/nav_fixture.h"

namespace Template_28::Testing {

// The app core in the navigation scene with the shell screens and the
// install result screen, over the bridge fixture's services: the scene in
// which the plugin's saving reports are handled. Loaded and on the main
// menu once built.
struct SavingResultScene {
  struct Options {
    std::string downloadsDir = "/home/user/My Downloads";
    std::vector<Core::ModDescription> catalogue;
    // Runs just before the scene loads (to register another plugin, say).
    std::function<void(SavingResultScene&)> beforeLoad;
  };

  explicit SavingResultScene(Options options);

  // The names of the shell and result screens that are active, in order.
  std::string Active() const;
  std::string Message() const { return shell.message.view->messageText->text(); }

  TestSupport::BridgeFixture bridge;  // its own engine stays idle; only its services are used
  NavFixture nav;
  ShellScreens shell;
  Screen<UI::Install::InstallScreenResultController, UI::Install::InstallResultScreenView> result;
  Platform::Label* resultLabel = nullptr;
  Core::ModDescriptionsSO catalogue;
  Core::AppCore* core = nullptr;
};

}  // namespace Template_28::Testing
