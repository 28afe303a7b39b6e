#include "screens/main_menu_view.h"

#include "toolkit/ui.h"

namespace Template_28::UI::MainMenu {

void MainMenuView::ShowSoundState(bool on) {
  if (!soundIcon) return;
  const std::string& sprite = on ? soundOnSprite : soundOffSprite;
  if (!sprite.empty()) soundIcon->sprite = sprite;
}

}  // namespace Template_28::UI::MainMenu
