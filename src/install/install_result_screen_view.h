#pragma once

#include "install/install_screen_view_base.h"

namespace Platform {
class LocalizedText;
}

namespace Template_28::UI::Install {

class InstallResultScreenView : public InstallScreenViewBase {
 public:
  // Authored.
  Platform::Button* backToModsButton = nullptr;
  // The heading and what happens next, worded for the road taken.
  Platform::LocalizedText* resultTitle = nullptr;
  Platform::LocalizedText* resultText = nullptr;
  // Shows the folder the add-on went to; only there when there is one.
  Platform::Button* openFolderButton = nullptr;

  Platform::Button* BackToModsButton() const { return backToModsButton; }
  Platform::LocalizedText* ResultTitle() const { return resultTitle; }
  Platform::LocalizedText* ResultText() const { return resultText; }
  Platform::Button* OpenFolderButton() const { return openFolderButton; }
};

}  // namespace Template_28::UI::Install
