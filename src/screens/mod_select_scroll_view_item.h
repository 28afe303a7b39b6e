#pragma once

#include "engine/game_object.h"
#include "engine/subscriptions.h"

namespace Platform {
class Button;
class Injector;
}  // namespace Platform
namespace Template_28::Core {
class WindowsManager;
class SoundsManager;
}  // namespace Template_28::Core
namespace Template_28::Ads {
class AdsManager;
}

namespace Template_28::UI::Items {

// One entry of the mod list: opens its mod's description screen, sometimes
// after an interstitial.
class ModSelectScrollViewItem : public Platform::Component {
 public:
  // Authored.
  int modId = 0;
  Platform::Button* descriptionButton = nullptr;
  // Chance, 0 to 1, that an interstitial comes first.
  float showInterChance = 0.35f;

  void Inject(Platform::Injector& injector) override;
  void Start() override;
  void OnDestroy() override;

 private:
  void OnDescriptionButtonClick();

  Core::WindowsManager* windowsManager = nullptr;
  Core::SoundsManager* soundsManager = nullptr;
  Ads::AdsManager* adsManager = nullptr;
  Platform::Subscriptions buttonListener;
};

}  // namespace Template_28::UI::Items
