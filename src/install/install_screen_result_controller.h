#pragma once

#include <string>

#include "engine/tasks.h"
#include "install/install_screen_base_controller.h"
#include "navigation/screen_roles.h"

namespace Template_28::UI::Install {

class InstallResultScreenView;

// Shown after an install; back to mods returns to the mod list.
class InstallScreenResultController : public InstallScreenBaseController,
                                      public Core::InstallResultScreenRole {
 public:
  static constexpr const char* kAutomaticTextKey = "result_text";
  static constexpr const char* kSavedTextKey = "result_text_manual";

  // The wording of the road taken, set before the screen is shown: the game
  // opens the add-on, or the user imports the saved file from its folder.
  void DescribeAutomaticInstall() override;
  void DescribeSavedFile(const std::string& fileName, const std::string& folder) override;

  void Wake() override;
  void Subscribe() override;

 protected:
  Platform::Task BackToModsJob();

 private:
  void OnBackToModsButtonClick();

  InstallResultScreenView* currentView = nullptr;
};

}  // namespace Template_28::UI::Install
