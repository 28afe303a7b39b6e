#pragma once

#include "install/install_screen_view_base.h"

namespace Template_28::UI::Install {

class InstallResultScreenView : public InstallScreenViewBase {
 public:
  // Authored.
  Platform::Button* backToModsButton = nullptr;

  Platform::Button* BackToModsButton() const { return backToModsButton; }
};

}  // namespace Template_28::UI::Install
