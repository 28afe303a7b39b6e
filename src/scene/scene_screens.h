#pragma once

#include <functional>
#include <vector>

#include "catalogue/catalogue_loader.h"
#include "engine/game_object.h"
#include "engine/injection.h"

namespace Template_28::Core {
class WindowsManagerView;
}

// The builders of each screen, called by the scene assembly in draw order
// (later ones lie above earlier ones). Each fills its references into the
// window manager's view.
namespace AddonShelf::Scene {

void BuildMainMenu(Platform::GameObject& pages, Template_28::Core::WindowsManagerView& wm);
// The list shows the catalogue's entries as the returned step finds them: run
// once the catalogue is in place (at once, or when it arrives after the
// scene was built with it still empty, `later`).
std::function<void()> BuildModList(Platform::GameObject& pages,
                                   const Template_28::Core::Catalogue& catalogue,
                                   Template_28::Core::WindowsManagerView& wm,
                                   Platform::Injector& injector, bool later);
// Description screens are built when first shown; the composition root's
// injector fills what that adds. There are as many as the catalogue has mods
// when the returned step runs.
std::function<void()> BuildDescriptionScreens(Platform::GameObject& pages,
                                              const Template_28::Core::Catalogue& catalogue,
                                              Template_28::Core::WindowsManagerView& wm,
                                              Platform::Injector& injector);
void BuildHelpScreen(Platform::GameObject& pages, Template_28::Core::WindowsManagerView& wm);
void BuildPrivacyScreen(Platform::GameObject& pages, Template_28::Core::WindowsManagerView& wm);
void BuildVersionsPopup(Platform::GameObject& pages, Template_28::Core::WindowsManagerView& wm);
void BuildWatchAdPopup(Platform::GameObject& pages, Template_28::Core::WindowsManagerView& wm);
void BuildInstallScreens(Platform::GameObject& pages, Template_28::Core::WindowsManagerView& wm);
void BuildLanguagePopup(Platform::GameObject& pages, Template_28::Core::WindowsManagerView& wm);
void BuildSavingPopup(Platform::GameObject& pages, Template_28::Core::WindowsManagerView& wm);
void BuildUniversalMessage(Platform::GameObject& pages, Template_28::Core::WindowsManagerView& wm);
void BuildLoadingScreen(Platform::GameObject& pages);

}  // namespace AddonShelf::Scene
