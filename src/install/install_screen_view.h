#pragma once

#include "install/install_screen_view_base.h"

namespace Platform {
class GameObject;
class LocalizedText;
}  // namespace Platform

namespace Template_28::UI::Install {

class InstallScreenView : public InstallScreenViewBase {
 public:
  // Authored.
  Platform::Button* installModButton = nullptr;
  Platform::Button* installModManuallyButton = nullptr;
  Platform::Button* policyButton = nullptr;
  // The manual road's hint; it names the folder the file is saved to.
  Platform::LocalizedText* manualHint = nullptr;
  // The screen's main panel; the scene keeps it here, no code reads it.
  Platform::GameObject* mainPage = nullptr;

  Platform::Button* InstallModButton() const { return installModButton; }
  Platform::Button* InstallModManuallyButton() const { return installModManuallyButton; }
  Platform::Button* PolicyButton() const { return policyButton; }
  Platform::LocalizedText* ManualHint() const { return manualHint; }
  Platform::GameObject* MainPage() const { return mainPage; }
};

}  // namespace Template_28::UI::Install
