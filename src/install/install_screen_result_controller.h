#pragma once

#include <string>
#include <vector>

#include "engine/tasks.h"
#include "install/install_screen_base_controller.h"
#include "navigation/screen_roles.h"
#include "platform/file_opener.h"

namespace Template_28::UI::Install {

class InstallResultScreenView;

// Shown after an install; back to mods returns to the mod list.
class InstallScreenResultController : public InstallScreenBaseController,
                                      public Core::InstallResultScreenRole {
 public:
  static constexpr const char* kTitleKey = "result_title";
  static constexpr const char* kInstalledTitleKey = "result_road_title_installed";
  static constexpr const char* kPendingTextKey = "result_road_pending";
  static constexpr const char* kLauncherTextKey = "result_road_launcher";
  static constexpr const char* kDesktopOpenerTextKey = "result_road_opener";
  static constexpr const char* kCommandTextKey = "result_road_command";
  static constexpr const char* kGameFolderTextKey = "result_road_game_folder";
  static constexpr const char* kGameFolderKeptTextKey = "result_road_game_folder_kept";
  static constexpr const char* kAlreadyInstalledTextKey = "result_road_already_installed";
  static constexpr const char* kSavedTextKey = "result_text_manual";

  // The wording of the road taken, set before the screen is shown and again
  // when the opener reports: nothing is promised before the road is known,
  // and a road that may not reach the game does not say it will.
  void DescribeAutomaticInstall() override;
  void DescribeAutomaticOutcome(const Platform::FileOpenResult& result) override;
  void DescribeSavedFile(const std::string& fileName, const std::string& folder) override;
  // The packs placed in the game's folder (names and kinds), the ones
  // already there, and the folder.
  void DescribeGameFolderInstall(const std::vector<std::string>& installed,
                                 const std::vector<std::string>& kept, const std::string& folder);

  // The folder the open-folder button shows; empty when it is hidden.
  const std::string& FolderToOpen() const { return folderToOpen; }

  void Wake() override;
  void Subscribe() override;

 protected:
  Platform::Task BackToModsJob();

 private:
  void OnBackToModsButtonClick();
  void OnOpenFolderButtonClick();
  void SetTexts(const char* titleKey, const char* textKey, std::vector<std::string> args,
                std::string folder);

  InstallResultScreenView* currentView = nullptr;
  std::string folderToOpen;
};

}  // namespace Template_28::UI::Install
