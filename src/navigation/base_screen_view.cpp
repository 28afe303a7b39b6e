#include "navigation/base_screen_view.h"

#include "ads/ads_manager.h"
#include "engine/injection.h"
#include "navigation/screen_services.h"
#include "navigation/ui_page.h"
#include "navigation/windows_manager.h"

namespace Template_28::Core {

void BaseScreenView::Inject(Platform::Injector& injector) {
  windowsManager = injector.Resolve<WindowsManager>();
  soundsManager = injector.Resolve<ClickSound>();
  adsManager = injector.Resolve<Ads::AdsManager>();
}

void BaseScreenView::Wake() {
  page_ = GetComponent<UIPage>();
}

void BaseScreenView::Start() {}

void BaseScreenView::Show(bool withoutHide) {
  page_->ShowThis(withoutHide);
  CheckBanner();
}

void BaseScreenView::ShowDirectly() {
  page_->Show();
}

void BaseScreenView::GoBack() {
  // Left already: the banner stays as the screen shown now set it.
  if (!page_->IsShown()) return;
  CheckBanner();
  page_->Back();
}

void BaseScreenView::Hide(const Platform::Action<>& onReady) {
  if (onReady) {
    onReady();
    return;
  }
  page_->Hide();
}

void BaseScreenView::CheckBanner() {
  if (withBanner) {
    adsManager->ShowBanner();
  } else {
    adsManager->HideBanner();
  }
}

}  // namespace Template_28::Core
