#pragma once

#include "engine/game_object.h"
#include "navigation/base_screen_controller.h"
#include "navigation/description_screens.h"
#include "navigation/screen_roles.h"

namespace Template_28::Core {

// The screen references of the window manager, all set by the scene. The
// window manager reaches each screen through what it is given here: a
// screen, or a screen in the role the window manager needs of it.
class WindowsManagerView : public Platform::Component {
 public:
  BaseScreenController* menuScreenController = nullptr;
  BaseScreenController* privacyPolicyScreenController = nullptr;
  BaseScreenController* modSelectionScreemController = nullptr;
  // One per mod, by mod id; built when first shown.
  DescriptionScreens appDescriptionScreens;
  ScreenWithRole<WatchAdScreenRole> watchAdScreenController;
  ScreenWithRole<VersionsScreenRole> versionsPopupController;
  BaseScreenController* helpScreenController = nullptr;
  BaseScreenController* savingScreenController = nullptr;
  ScreenWithRole<InstallScreenRole> installModScreenController;
  ScreenWithRole<InstallResultScreenRole> installModResultScreenController;
  ScreenWithRole<MessageScreenRole> universalMessageController;
  ScreenWithRole<LanguageScreenRole> languagePopupController;
};

}  // namespace Template_28::Core
