#include "ads/banner_ad_controller.h"

#include <utility>

namespace Template_28::Ads {

using Self = BannerAdController;

BannerAdController::BannerAdController(Platform::AdMediation& sdk, std::string adsKey)
    : AdUnitController(std::move(adsKey)), sdk(sdk) {
  sdk.CreateBanner(this->adsKey, Platform::BannerPosition::BottomCenter);
  sdk.SetBannerBackgroundColor(this->adsKey, Platform::Color{0, 0, 0, 0});
  sdk.HideBanner(this->adsKey);
  auto& events = sdk.bannerEvents;
  events.OnAdLoadedEvent.Add(Platform::Bind(this, &Self::OnBannerAdLoadedEvent));
  events.OnAdLoadFailedEvent.Add(Platform::Bind(this, &Self::OnBannerAdLoadFailedEvent));
  events.OnAdClickedEvent.Add(Platform::Bind(this, &Self::OnBannerAdClickedEvent));
  events.OnAdRevenuePaidEvent.Add(Platform::Bind(this, &Self::OnBannerAdRevenuePaidEvent));
  events.OnAdExpandedEvent.Add(Platform::Bind(this, &Self::OnBannerAdExpandedEvent));
  events.OnAdCollapsedEvent.Add(Platform::Bind(this, &Self::OnBannerAdCollapsedEvent));
}

// The controller lives as long as the app; the SDK object may outlive it in a
// test or at shutdown, so it must not keep calling into a dead controller.
BannerAdController::~BannerAdController() {
  auto& events = sdk.bannerEvents;
  events.OnAdLoadedEvent.Remove(Platform::Bind(this, &Self::OnBannerAdLoadedEvent));
  events.OnAdLoadFailedEvent.Remove(Platform::Bind(this, &Self::OnBannerAdLoadFailedEvent));
  events.OnAdClickedEvent.Remove(Platform::Bind(this, &Self::OnBannerAdClickedEvent));
  events.OnAdRevenuePaidEvent.Remove(Platform::Bind(this, &Self::OnBannerAdRevenuePaidEvent));
  events.OnAdExpandedEvent.Remove(Platform::Bind(this, &Self::OnBannerAdExpandedEvent));
  events.OnAdCollapsedEvent.Remove(Platform::Bind(this, &Self::OnBannerAdCollapsedEvent));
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
