#include "screens/mod_select_scroll_view_item.h"

#include "ads/ads_manager.h"
#include "core/sounds_manager.h"
#include "engine/injection.h"
#include "engine/random.h"
#include "navigation/windows_manager.h"
#include "toolkit/ui.h"

namespace Template_28::UI::Items {

void ModSelectScrollViewItem::Inject(Platform::Injector& injector) {
  adsManager = injector.Resolve<Ads::AdsManager>();
  soundsManager = injector.Resolve<Core::SoundsManager>();
  windowsManager = injector.Resolve<Core::WindowsManager>();
}

void ModSelectScrollViewItem::Start() {
  if (descriptionButton) {
    buttonListener.Add(descriptionButton->onClick,
                       Platform::Bind(this, &ModSelectScrollViewItem::OnDescriptionButtonClick));
  }
}

void ModSelectScrollViewItem::OnDestroy() {
  buttonListener.Clear();
}

void ModSelectScrollViewItem::OnDescriptionButtonClick() {
  soundsManager->PlayClick();
  const float draw = services().random->Value01();
  if (draw <= showInterChance) {
    // After the ad the description opens on the main thread in a later
    // frame, never inside the click.
    // The mod tapped, not whichever the entry shows by the time the ad is
    // done: entries are handed over as the list scrolls.
    const int id = modId;
    adsManager->ShowInterstitialAd(
        [this, id] {
          engine().queue().Enqueue(
              Platform::Action<>([this, id] { windowsManager->ShowAppDescriptionScreen(id); }));
        },
        true);
    return;
  }
  windowsManager->ShowAppDescriptionScreen(modId);
}

}  // namespace Template_28::UI::Items
