#include "ads/banner_ad_controller.h"

#include <utility>

namespace Template_28::Ads {

using Self = BannerAdController;

BannerAdController::BannerAdController(Platform::AdMediation& mediation, std::string key)
    : AdUnitController(std::move(key)), sdk(mediation) {
  sdk.CreateBanner(this->adsKey, Platform::BannerPosition::BottomCenter);
  sdk.SetBannerBackgroundColor(this->adsKey, Platform::Color{0, 0, 0, 0});
  sdk.HideBanner(this->adsKey);
  auto& events = sdk.bannerEvents;
  subscriptions.Add(events.OnAdLoadedEvent, Platform::Bind(this, &Self::OnBannerAdLoadedEvent));
  subscriptions.Add(events.OnAdLoadFailedEvent,
                    Platform::Bind(this, &Self::OnBannerAdLoadFailedEvent));
  subscriptions.Add(events.OnAdClickedEvent, Platform::Bind(this, &Self::OnBannerAdClickedEvent));
  subscriptions.Add(events.OnAdRevenuePaidEvent,
                    Platform::Bind(this, &Self::OnBannerAdRevenuePaidEvent));
  subscriptions.Add(events.OnAdExpandedEvent, Platform::Bind(this, &Self::OnBannerAdExpandedEvent));
  subscriptions.Add(events.OnAdCollapsedEvent,
                    Platform::Bind(this, &Self::OnBannerAdCollapsedEvent));
}

void BannerAdController::ShowBanner() {
  if (isBannerShown) return;
  isBannerShown = true;
  sdk.ShowBanner(adsKey);
}

void BannerAdController::HideBanner() {
  if (!isBannerShown) return;
  isBannerShown = false;
  sdk.HideBanner(adsKey);
}

// Banner loading and refreshing are the SDK's business.
void BannerAdController::OnBannerAdLoadedEvent(const std::string&, const Platform::AdInfo&) {}
void BannerAdController::OnBannerAdLoadFailedEvent(const std::string&,
                                                   const Platform::AdErrorInfo&) {}
void BannerAdController::OnBannerAdClickedEvent(const std::string&, const Platform::AdInfo&) {}
void BannerAdController::OnBannerAdRevenuePaidEvent(const std::string&, const Platform::AdInfo&) {}
void BannerAdController::OnBannerAdExpandedEvent(const std::string&, const Platform::AdInfo&) {}
void BannerAdController::OnBannerAdCollapsedEvent(const std::string&, const Platform::AdInfo&) {}

}  // namespace Template_28::Ads
