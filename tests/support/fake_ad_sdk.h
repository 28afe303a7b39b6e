#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/action.h"
#include "platform/ad_mediation.h"
#include "platform/native_ads.h"

namespace Template_28::Testing {

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };

// A mediation SDK the test drives: it records every call as text
// ("LoadInterstitial inter-key"), holds per-format readiness, and raises the
// SDK's events only when the test says so.
class FakeAdMediation final : public Platform::AdMediation {
 public:
  // Raises the SDK-initialised event.
  void CompleteInitialization(bool success = true);
  // A load finishing: success makes the unit ready and raises loaded;
  // failure raises load failed.
  void FinishLoad(AdFormat format, const std::string& unitId, bool success);
  void SetReady(AdFormat format, const std::string& unitId, bool ready);
  void SetRewardedInterstitialReady(const std::string& unitId, bool ready);
  // What the user or the SDK does with a shown ad.
  void RaiseDisplayed(AdFormat format, const std::string& unitId);
  void RaiseHidden(AdFormat format, const std::string& unitId);
  void RaiseDisplayFailed(AdFormat format, const std::string& unitId);
  void RaiseReward(const std::string& unitId);

  const std::vector<std::string>& Calls() const { return calls_; }
  int CountCalls(const std::string& call) const;
  void ClearCalls() { calls_.clear(); }
  const std::string& SdkKey() const { return sdkKey_; }
  // Called with each call as it is recorded, so a test can look at the scene
  // at that moment.
  Platform::Action<const std::string&> onCall;

  void SetSdkKey(const std::string& sdkKey) override;
  void InitializeSdk() override;
  void CreateBanner(const std::string& adUnitId, Platform::BannerPosition position) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, Platform::Color color) override;
  void ShowBanner(const std::string& adUnitId) override;
  void HideBanner(const std::string& adUnitId) override;
  void LoadInterstitial(const std::string& adUnitId) override;
  bool IsInterstitialReady(const std::string& adUnitId) const override;
  void ShowInterstitial(const std::string& adUnitId, const std::optional<std::string>& placement,
                        const std::optional<std::string>& customData) override;
  void LoadRewardedAd(const std::string& adUnitId) override;
  bool IsRewardedAdReady(const std::string& adUnitId) const override;
  void ShowRewardedAd(const std::string& adUnitId, const std::optional<std::string>& placement,
                      const std::optional<std::string>& customData) override;
  bool IsRewardedInterstitialAdReady(const std::string& adUnitId) const override;
  void LoadAppOpenAd(const std::string& adUnitId) override;
  bool IsAppOpenAdReady(const std::string& adUnitId) const override;
  void ShowAppOpenAd(const std::string& adUnitId, const std::optional<std::string>& placement,
                     const std::optional<std::string>& customData) override;

 private:
  Platform::FullscreenAdEvents& EventsOf(AdFormat format);
  void Record(std::string call) {
    calls_.push_back(std::move(call));
    auto hook = onCall;
    hook(calls_.back());
  }

  std::vector<std::string> calls_;
  std::string sdkKey_;
  std::set<std::pair<AdFormat, std::string>> ready_;
  std::set<std::string> rewardedInterstitialReady_;
};

// A native ad with parts and registration answers set by the test; it
// records which views were registered.
class FakeNativeAd final : public Platform::NativeAd {
 public:
  std::optional<std::string> icon, headline, storeName, body, callToAction;
  std::vector<std::string> images;
  bool acceptRegistrations = true;
  std::string name = "FakeNativeAd";
  std::vector<std::string> registrations;  // "Icon headlines", "Images 1"...

  // An ad with every part present.
  static std::shared_ptr<FakeNativeAd> Complete(const std::string& tag);

  std::optional<std::string> GetIconTexture() const override { return icon; }
  std::optional<std::string> GetHeadlineText() const override { return headline; }
  std::optional<std::string> GetStoreText() const override { return storeName; }
  std::optional<std::string> GetBodyText() const override { return body; }
  std::optional<std::string> GetCallToActionText() const override { return callToAction; }
  std::vector<std::string> GetImageTextures() const override { return images; }
  bool RegisterIconView(Platform::GameObject& view) override;
  bool RegisterHeadlineView(Platform::GameObject& view) override;
  bool RegisterStoreView(Platform::GameObject& view) override;
  bool RegisterBodyView(Platform::GameObject& view) override;
  bool RegisterCallToActionView(Platform::GameObject& view) override;
  int RegisterImageViews(const std::vector<Platform::GameObject*>& views) override;
  std::string ToString() const override { return name; }

 private:
  bool Note(const std::string& part, const Platform::GameObject& view);
};

class FakeNativeAdLoader final : public Platform::NativeAdLoader {
 public:
  explicit FakeNativeAdLoader(std::string unit) : unitId(std::move(unit)) {}
  const std::string unitId;
  int loads = 0;

  void Load(const Platform::NativeAdRequest&) override { ++loads; }
  void Succeed(std::shared_ptr<Platform::NativeAd> ad) { OnNativeAdLoaded.Invoke(std::move(ad)); }
  void Fail(const std::string& message) { OnAdFailedToLoad.Invoke({3, message}); }
};

// A native-ad SDK the test drives: initialisation completes on command,
// every loader made is kept, and actions handed to the main-thread executor
// wait until the test runs the SDK's update.
class FakeNativeAds final : public Platform::NativeAds {
 public:
  void CompleteInitialization(const std::string& status = "ready");
  // The SDK's update: runs the actions handed over before the call.
  int RunExecutor();

  const std::vector<std::shared_ptr<FakeNativeAdLoader>>& Loaders() const { return loaders_; }
  FakeNativeAdLoader* LastLoader() const {
    return loaders_.empty() ? nullptr : loaders_.back().get();
  }
  int TotalLoads() const;
  int InitializeCalls() const { return initializeCalls_; }
  std::size_t PendingExecutorActions() const { return executor_.size(); }

  void Initialize(
      Platform::Action<const Platform::NativeInitializationStatus&> onComplete) override;
  std::shared_ptr<Platform::NativeAdLoader> CreateAdLoader(const std::string& adUnitId) override;
  void RunOnMainThread(Platform::Action<> action) override;

 private:
  int initializeCalls_ = 0;
  Platform::Action<const Platform::NativeInitializationStatus&> onInitialized_;
  std::vector<std::shared_ptr<FakeNativeAdLoader>> loaders_;
  std::deque<Platform::Action<>> executor_;
};

}  // namespace Template_28::Testing
