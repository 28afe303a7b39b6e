#include "navigation/base_screen.h"

#include "engine/injection.h"
#include "navigation/screen_services.h"
#include "navigation/windows_manager.h"
#include "toolkit/ui.h"

namespace Template_28::Core {

void BaseScreen::Inject(Platform::Injector& injector) {
  windowsManager = injector.Resolve<WindowsManager>();
  soundsManager = injector.Resolve<ClickSound>();
}

void BaseScreen::Wake() {
  if (closeButton)
    closeButton->onClick.AddListener(Platform::Bind(this, &BaseScreen::OnCloseEvent));
}

void BaseScreen::OnDestroy() {
  if (closeButton) closeButton->onClick.RemoveAllListeners();
}

void BaseScreen::OnCloseEvent() {
  soundsManager->PlayClick();
}

}  // namespace Template_28::Core
