#include "core/game_installer.h"

#include <stdexcept>

#include "ads/ads_manager.h"
#include "core/app_core.h"
#include "core/sounds_manager.h"
#include "navigation/ui_page_controller.h"
#include "navigation/windows_manager.h"

namespace Template_28::Core {

void GameInstaller::InstallBindings(Platform::Injector& injector) {
  if (!appCore || !adsManager) {
    throw std::logic_error("GameInstaller needs its appCore and adsManager objects");
  }
  injector.BindFromComponentOn<AppCore>(*appCore);
  injector.BindFromComponentOn<ModCatalogue>(*appCore);
  injector.BindFromComponentOn<WindowsManager>(*appCore);
  injector.BindFromComponentOn<SoundsManager>(*appCore);
  injector.BindFromComponentOn<ClickSound>(*appCore);
  injector.BindFromComponentOn<Ads::AdsManager>(*adsManager);
  injector.BindNew<UIPageController>();
}

}  // namespace Template_28::Core
