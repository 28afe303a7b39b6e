#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backends/simulated_ads/simulated_ad_config.h"
#include "engine/engine.h"
#include "engine/lifetime.h"
#include "engine/random.h"
#include "engine/tasks.h"
#include "platform/native_ads.h"

namespace Platform::Desktop {

// One simulated native ad: a fixed creative, some of whose parts may be
// missing. It accepts the views the app registers and keeps their names.
class SimulatedNativeAd final : public NativeAd {
 public:
  struct Creative {
    std::optional<std::string> icon, headline, store, body, callToAction;
    std::vector<std::string> images;
  };
  SimulatedNativeAd(int serial, Creative creative)
      : serial_(serial), creative_(std::move(creative)) {}

  std::optional<std::string> GetIconTexture() const override { return creative_.icon; }
  std::optional<std::string> GetHeadlineText() const override { return creative_.headline; }
  std::optional<std::string> GetStoreText() const override { return creative_.store; }
  std::optional<std::string> GetBodyText() const override { return creative_.body; }
  std::optional<std::string> GetCallToActionText() const override { return creative_.callToAction; }
  std::vector<std::string> GetImageTextures() const override { return creative_.images; }

  bool RegisterIconView(GameObject& view) override { return Register("icon", view); }
  bool RegisterHeadlineView(GameObject& view) override { return Register("headline", view); }
  bool RegisterStoreView(GameObject& view) override { return Register("store", view); }
  bool RegisterBodyView(GameObject& view) override { return Register("body", view); }
  bool RegisterCallToActionView(GameObject& view) override {
    return Register("callToAction", view);
  }
  int RegisterImageViews(const std::vector<GameObject*>& views) override;

  std::string ToString() const override;
  // "part=objectName" for every accepted registration, in order.
  const std::vector<std::string>& RegisteredViews() const { return registered_; }

 private:
  bool Register(const char* part, GameObject& view);
  std::string Name() const { return creative_.headline.value_or("native ad"); }

  int serial_;
  std::vector<GameObject*> images_;
  Creative creative_;
  std::vector<std::string> registered_;
};

// The native-ad SDK of the desktop build: loads are filled by chance after a
// configured time with ads that cycle through three creatives (the third
// without call-to-action and images), all on engine tasks.
class SimulatedNativeAds final : public NativeAds {
 public:
  SimulatedNativeAds(Engine& engine, const SimulatedAdsConfig& config, std::uint32_t seed);
  ~SimulatedNativeAds() override;
  SimulatedNativeAds(const SimulatedNativeAds&) = delete;
  SimulatedNativeAds& operator=(const SimulatedNativeAds&) = delete;

  const SimulatedAdsConfig& config() const { return config_; }

  void Initialize(Action<const NativeInitializationStatus&> onComplete) override;
  std::shared_ptr<NativeAdLoader> CreateAdLoader(const std::string& adUnitId) override;
  void RunOnMainThread(Action<> action) override;

  // Starts a load for a loader of this SDK.
  void StartLoad(std::weak_ptr<NativeAdLoader> loader);

  static constexpr int kCreativeCount = 3;
  SimulatedNativeAd::Creative CreativeAt(int index) const;

 private:
  Task InitJob(Action<const NativeInitializationStatus&> onComplete);
  Task LoadJob(std::weak_ptr<NativeAdLoader> loader);
  Task ExecutorJob(Action<> action);
  void Spawn(Task task, const char* name);
  std::string AssetPath(const std::string& relative) const;

  Engine& engine_;
  SimulatedAdsConfig config_;
  SeededRandom random_;
  int served_ = 0;
  std::vector<TaskHandle> tasks_;
  Lifetime lifetime_;
};

}  // namespace Platform::Desktop
