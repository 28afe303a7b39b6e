#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ads/overlappable_item.h"
#include "engine/game_object.h"
#include "engine/lifetime.h"
#include "engine/subscriptions.h"
#include "engine/tasks.h"
#include "platform/native_ads.h"
#include "toolkit/ui.h"

namespace Template_28::Ads {

class AdsManager;

// One native ad laid out in the app's own parts, with a cover in its place
// while no fresh ad is shown. Every frame it also keeps the cover's colliders
// switched off where they overlap any watched screen element.
class NativeAdsManager : public Platform::Component {
 public:
  // How long a loaded ad may still be shown on a later visit; older ones
  // give way to the cover until the next one loads.
  static constexpr double kFreshSeconds = 3600;

  ~NativeAdsManager() override;

  AdsManager* adsManager = nullptr;
  // Set up with the screen.
  Platform::GameObject* nativeAdGoOver = nullptr;
  Platform::RawImage* appIcon = nullptr;
  Platform::Label* headlines = nullptr;
  Platform::Label* store = nullptr;
  Platform::Label* bodyText = nullptr;
  Platform::RawImage* bigImage = nullptr;
  Platform::Label* buttonText = nullptr;
  Platform::GameObject* buttonBack = nullptr;
  // What holds the parts; hidden while the cover lies over them. May be
  // absent.
  Platform::GameObject* adParts = nullptr;
  std::vector<Platform::RectTransform*> transformsToCheck;

  void Inject(Platform::Injector& injector) override;
  void Wake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

  void RequestNativeAd();
  // Switches every collider; false also suspends the overlap guard.
  void EnableDisableColliders(bool enabled);

  const std::vector<OverlappableItem>& OverlappableItems() const { return overlappableItems; }
  // Whether the parts show an ad loaded less than kFreshSeconds ago.
  bool ShowsFreshAd() const;

 private:
  void HandleNativeAdLoaded(std::shared_ptr<Platform::NativeAd> ad);
  void HandleAdFailedToLoad(const Platform::NativeAdError& error);
  Platform::Task RetryJob(float delay);
  void StartRetry(double delay);
  void ResetParts();
  void FillParts();
  void CheckOverlaps();
  void ShowCover(bool shown);
  double Now() const;
  // Calls RequestNativeAd later, unless the panel is gone or hidden by then.
  Platform::Action<> DeferredRequest();

  std::shared_ptr<Platform::NativeAd> nativeAd;
  bool unifiedNativeAdLoaded = false;
  double nativeAdLoadedAt = 0;
  // The parts show an ad (loaded at shownAdLoadedAt).
  bool adShown = false;
  double shownAdLoadedAt = 0;
  bool firstCall = true;
  int retryAttempt = 0;
  Platform::TaskHandle loadAdJob;
  // Game time at which the pending retry is due; in the background the wait
  // stands still and keeps what was left of it.
  double retryDueAt = 0;
  std::optional<double> retryLeftWhilePaused;
  std::shared_ptr<Platform::NativeAdLoader> adLoader;
  // Declared after the loader so that they go first.
  Platform::Subscriptions loaderListeners;
  std::vector<Platform::BoxCollider*> itemsToCheck;
  std::vector<OverlappableItem> overlappableItems;
  bool fullBlock = false;
  Platform::Lifetime lifetime;
};

}  // namespace Template_28::Ads
