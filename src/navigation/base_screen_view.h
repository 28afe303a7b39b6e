#pragma once

#include "engine/action.h"
#include "engine/game_object.h"

namespace Platform {
class Injector;
}

namespace Template_28::Ads {
class AdsManager;
}  // namespace Template_28::Ads

namespace Template_28::Core {

class UIPage;
class WindowsManager;
class ClickSound;

// Base of every screen view: holds the screen's banner setting and talks to
// the page on the same object.
class BaseScreenView : public Platform::Component {
 public:
  // Whether the banner is shown while this screen is the shown one.
  bool withBanner = true;
  WindowsManager* windowsManager = nullptr;
  ClickSound* soundsManager = nullptr;
  Ads::AdsManager* adsManager = nullptr;

  UIPage* Page() const { return page_; }

  void Inject(Platform::Injector& injector) override;
  void Wake() override;
  void Start() override;

  // Shows the page over the current one, then applies the banner setting.
  void Show(bool withoutHide);
  // Activates the page only: an overlay outside the history.
  void ShowDirectly();
  // Applies this screen's banner setting, then goes back; the screen returned
  // to applies its own. Nothing when the screen is no longer shown.
  void GoBack();
  // With a callback only calls it; without one deactivates the page.
  void Hide(const Platform::Action<>& onReady);
  void CheckBanner();

 private:
  UIPage* page_ = nullptr;
};

}  // namespace Template_28::Core
