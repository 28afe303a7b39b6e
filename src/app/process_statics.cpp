#include "app/process_statics.h"

#include "core/sounds_manager.h"
#include "install/minecraft_plugin.h"
#include "navigation/ui_page_controller.h"

namespace AddonShelf {

void ResetProcessStatics() {
  Template_28::Core::SoundsManager::ResetStatics();
  Template_28::Core::UIPageController::ResetStatics();
  Template_28::Core::MinecraftPlugin::ResetStatics();
}

}  // namespace AddonShelf
