#include "support/fake_ad_sdk.h"

#include <algorithm>
#include <stdexcept>

#include "engine/game_object.h"

namespace Template_28::Testing {

namespace {

Platform::AdInfo InfoFor(const std::string& unitId) {
  return {unitId, "Fake", 0.01};
}

}  // namespace

Platform::FullscreenAdEvents& FakeAdMediation::EventsOf(AdFormat format) {
  switch (format) {
    case AdFormat::Interstitial:
      return interstitialEvents;
    case AdFormat::Rewarded:
      return rewardedEvents;
    case AdFormat::AppOpen:
      return appOpenEvents;
    case AdFormat::Banner:
      break;
  }
  throw std::logic_error("the banner has no full-screen events");
}

int FakeAdMediation::CountCalls(const std::string& call) const {
  return static_cast<int>(std::count(calls_.begin(), calls_.end(), call));
}

void FakeAdMediation::CompleteInitialization(bool success) {
  OnSdkInitializedEvent.Invoke(Platform::SdkConfiguration{success});
}

void FakeAdMediation::FinishLoad(AdFormat format, const std::string& unitId, bool success) {
  if (format == AdFormat::Banner) {
    if (success) {
      bannerEvents.OnAdLoadedEvent.Invoke(unitId, InfoFor(unitId));
    } else {
      bannerEvents.OnAdLoadFailedEvent.Invoke(unitId, {204, "no fill"});
    }
    return;
  }
  if (success) {
    ready_.insert({format, unitId});
    EventsOf(format).OnAdLoadedEvent.Invoke(unitId, InfoFor(unitId));
  } else {
    ready_.erase({format, unitId});
    EventsOf(format).OnAdLoadFailedEvent.Invoke(unitId, {204, "no fill"});
  }
}

void FakeAdMediation::SetReady(AdFormat format, const std::string& unitId, bool ready) {
  if (ready) {
    ready_.insert({format, unitId});
  } else {
    ready_.erase({format, unitId});
  }
}

void FakeAdMediation::SetRewardedInterstitialReady(const std::string& unitId, bool ready) {
  if (ready) {
    rewardedInterstitialReady_.insert(unitId);
  } else {
    rewardedInterstitialReady_.erase(unitId);
  }
}

void FakeAdMediation::RaiseDisplayed(AdFormat format, const std::string& unitId) {
  EventsOf(format).OnAdDisplayedEvent.Invoke(unitId, InfoFor(unitId));
}

void FakeAdMediation::RaiseHidden(AdFormat format, const std::string& unitId) {
  EventsOf(format).OnAdHiddenEvent.Invoke(unitId, InfoFor(unitId));
}

void FakeAdMediation::RaiseDisplayFailed(AdFormat format, const std::string& unitId) {
  EventsOf(format).OnAdDisplayFailedEvent.Invoke(unitId, {-23, "display failed"}, InfoFor(unitId));
}

void FakeAdMediation::RaiseReward(const std::string& unitId) {
  rewardedEvents.OnAdReceivedRewardEvent.Invoke(unitId, {"coins", 1}, InfoFor(unitId));
}

void FakeAdMediation::SetSdkKey(const std::string& sdkKey) {
  sdkKey_ = sdkKey;
  Record("SetSdkKey");
}

void FakeAdMediation::InitializeSdk() {
  Record("InitializeSdk");
}

void FakeAdMediation::CreateBanner(const std::string& adUnitId, Platform::BannerPosition position) {
  Record(std::string("CreateBanner ") + adUnitId +
         (position == Platform::BannerPosition::BottomCenter ? " BottomCenter" : " TopCenter"));
}

void FakeAdMediation::SetBannerBackgroundColor(const std::string& adUnitId, Platform::Color c) {
  Record("SetBannerBackgroundColor " + adUnitId + " " + std::to_string(c.r) + "," +
         std::to_string(c.g) + "," + std::to_string(c.b) + "," + std::to_string(c.a));
}

void FakeAdMediation::ShowBanner(const std::string& adUnitId) {
  Record("ShowBanner " + adUnitId);
}

void FakeAdMediation::HideBanner(const std::string& adUnitId) {
  Record("HideBanner " + adUnitId);
}

void FakeAdMediation::LoadInterstitial(const std::string& adUnitId) {
  Record("LoadInterstitial " + adUnitId);
}

bool FakeAdMediation::IsInterstitialReady(const std::string& adUnitId) const {
  return ready_.count({AdFormat::Interstitial, adUnitId}) != 0;
}

// Showing uses up the ready ad, as a real SDK does.
void FakeAdMediation::ShowInterstitial(const std::string& adUnitId,
                                       const std::optional<std::string>& placement,
                                       const std::optional<std::string>& customData) {
  Record("ShowInterstitial " + adUnitId + (placement || customData ? " with extras" : ""));
  ready_.erase({AdFormat::Interstitial, adUnitId});
}

void FakeAdMediation::LoadRewardedAd(const std::string& adUnitId) {
  Record("LoadRewardedAd " + adUnitId);
}

bool FakeAdMediation::IsRewardedAdReady(const std::string& adUnitId) const {
  return ready_.count({AdFormat::Rewarded, adUnitId}) != 0;
}

void FakeAdMediation::ShowRewardedAd(const std::string& adUnitId,
                                     const std::optional<std::string>& placement,
                                     const std::optional<std::string>& customData) {
  Record("ShowRewardedAd " + adUnitId + (placement || customData ? " with extras" : ""));
  ready_.erase({AdFormat::Rewarded, adUnitId});
}

bool FakeAdMediation::IsRewardedInterstitialAdReady(const std::string& adUnitId) const {
  return rewardedInterstitialReady_.count(adUnitId) != 0;
}

void FakeAdMediation::LoadAppOpenAd(const std::string& adUnitId) {
  Record("LoadAppOpenAd " + adUnitId);
}

bool FakeAdMediation::IsAppOpenAdReady(const std::string& adUnitId) const {
  return ready_.count({AdFormat::AppOpen, adUnitId}) != 0;
}

void FakeAdMediation::ShowAppOpenAd(const std::string& adUnitId,
                                    const std::optional<std::string>& placement,
                                    const std::optional<std::string>& customData) {
  Record("ShowAppOpenAd " + adUnitId + (placement || customData ? " with extras" : ""));
  ready_.erase({AdFormat::AppOpen, adUnitId});
}

std::shared_ptr<FakeNativeAd> FakeNativeAd::Complete(const std::string& tag) {
  auto ad = std::make_shared<FakeNativeAd>();
  ad->icon = "icon_" + tag + ".png";
  ad->headline = "Headline " + tag;
  ad->storeName = "Store " + tag;
  ad->body = "Body " + tag;
  ad->callToAction = "Install " + tag;
  ad->images = {"image_" + tag + ".png"};
  ad->name = "FakeNativeAd " + tag;
  return ad;
}

bool FakeNativeAd::Note(const std::string& part, const Platform::GameObject& view) {
  registrations.push_back(part + " " + view.name());
  return acceptRegistrations;
}

bool FakeNativeAd::RegisterIconView(Platform::GameObject& view) {
  return Note("Icon", view);
}
bool FakeNativeAd::RegisterHeadlineView(Platform::GameObject& view) {
  return Note("Headline", view);
}
bool FakeNativeAd::RegisterStoreView(Platform::GameObject& view) {
  return Note("Store", view);
}
bool FakeNativeAd::RegisterBodyView(Platform::GameObject& view) {
  return Note("Body", view);
}
bool FakeNativeAd::RegisterCallToActionView(Platform::GameObject& view) {
  return Note("CallToAction", view);
}

int FakeNativeAd::RegisterImageViews(const std::vector<Platform::GameObject*>& views) {
  std::string names;
  for (auto* view : views) names += " " + view->name();
  registrations.push_back("Images" + names);
  return acceptRegistrations ? static_cast<int>(views.size()) : 0;
}

void FakeNativeAds::CompleteInitialization(const std::string& status) {
  auto callback = onInitialized_;
  callback(Platform::NativeInitializationStatus{status});
}

int FakeNativeAds::RunExecutor() {
  std::deque<Platform::Action<>> due;
  due.swap(executor_);
  for (auto& action : due) action();
  return static_cast<int>(due.size());
}

int FakeNativeAds::TotalLoads() const {
  int total = 0;
  for (const auto& loader : loaders_) total += loader->loads;
  return total;
}

void FakeNativeAds::Initialize(
    Platform::Action<const Platform::NativeInitializationStatus&> onComplete) {
  ++initializeCalls_;
  onInitialized_ = std::move(onComplete);
}

std::shared_ptr<Platform::NativeAdLoader> FakeNativeAds::CreateAdLoader(
    const std::string& adUnitId) {
  auto loader = std::make_shared<FakeNativeAdLoader>(adUnitId);
  loaders_.push_back(loader);
  return loader;
}

void FakeNativeAds::RunOnMainThread(Platform::Action<> action) {
  executor_.push_back(std::move(action));
}

}  // namespace Template_28::Testing
