#pragma once

#include <string>
#include <vector>

#include "engine/tasks.h"
#include "install/install_failure.h"
#include "install/install_screen_base_controller.h"
#include "navigation/screen_roles.h"
#include "platform/file_opener.h"

namespace Template_28::Core {
class ModCatalogue;
class ModDescription;
}  // namespace Template_28::Core

namespace Template_28::UI::Install {

class InstallScreenView;

// The install screen: automatic install (to the game through the file opener)
// or manual install (saved under a readable name by the plugin).
class InstallScreenController : public InstallScreenBaseController, public Core::InstallScreenRole {
 public:
  // Authored: when on, both install paths take their entry from the sub-mod
  // list (the automatic one at subModId, the manual one at modId).
  bool withSubPage = false;
  int subModId = 0;

  static constexpr const char* kManualHintKey = "install_manual_hint";

  void Inject(Platform::Injector& injector) override;
  void Wake() override;
  void Enabled() override;
  void Subscribe() override;

  // -1 keeps the mod id the screen already has.
  void Initialize(int id) override;

 private:
  void OnInstallAutoButtonClick();
  Platform::Task InstallAutoJob();
  // What the file opener made of the automatic install.
  void OnAddonOpened(Platform::FileOpenResult result);
  void OnInstallManuallyButtonClick();
  Platform::Task InstalModManuallyJob(Core::ModDescription md);
  void OnPolicyButtonClick();
  // What the user is told of a failed automatic install: its reason, and the
  // one thing to do next.
  static Core::FailureMessage FailureMessageOf(const Platform::FileOpenResult& result);
  // The automatic install did not reach the game: the result screen, which
  // said it would, goes back to this screen and the failure message shows.
  void ShowAutomaticInstallFailure(const Core::FailureMessage& message);
  // The add-on folder staging writes to, for the messages that name it.
  std::string AddonsFolder();

  InstallScreenView* currentView = nullptr;
  Core::ModCatalogue* catalogue = nullptr;
  int modId = 0;
};

}  // namespace Template_28::UI::Install
