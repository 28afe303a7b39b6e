#include "screens/pagin_item.h"

#include "core/sounds_manager.h"
#include "engine/injection.h"
#include "toolkit/ui.h"

namespace Template_28::UI::Items {

void PaginItem::Inject(Platform::Injector& injector) {
  soundsManager = injector.Resolve<Core::SoundsManager>();
}

void PaginItem::Wake() {
  button = GetComponent<Platform::Button>();
  if (button) buttonListener.Add(button->onClick, Platform::Bind(this, &PaginItem::OnItemBtnClick));
}

void PaginItem::OnDestroy() {
  buttonListener.Clear();
}

void PaginItem::SetSelected(bool value) {
  if (overlayGo) overlayGo->SetActive(value);
}

void PaginItem::OnItemBtnClick() {
  soundsManager->PlayClick();
  SetSelected(true);
  OnItemClick(id);
}

}  // namespace Template_28::UI::Items
