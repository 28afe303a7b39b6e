#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "backends/simulated_ads/simulated_ad_config.h"
#include "backends/simulated_ads/simulated_ad_surfaces.h"
#include "engine/engine.h"
#include "engine/lifetime.h"
#include "engine/random.h"
#include "engine/tasks.h"
#include "platform/ad_mediation.h"

namespace Platform::Desktop {

// The ad mediation SDK of the desktop build: a simulated network that fills
// loads by chance after a configured time and shows its ads as scene objects
// over the app. Everything runs on engine tasks, so a network that never fills
// only ever waits; draws come from its own seeded source, so a run repeats
// under the same seed.
class SimulatedAdMediation final : public AdMediation {
 public:
  SimulatedAdMediation(Engine& engine, const SimulatedAdsConfig& config, std::uint32_t seed);
  ~SimulatedAdMediation() override;
  SimulatedAdMediation(const SimulatedAdMediation&) = delete;
  SimulatedAdMediation& operator=(const SimulatedAdMediation&) = delete;

  const SimulatedAdsConfig& config() const { return config_; }
  bool IsInitialized() const { return initialized_; }
  // The full-screen ad on screen, if any.
  GameObject* Overlay() const { return showing_ ? showing_->view.overlay : nullptr; }

  void SetSdkKey(const std::string& sdkKey) override;
  void InitializeSdk() override;

  void CreateBanner(const std::string& adUnitId, BannerPosition position) override;
  void SetBannerBackgroundColor(const std::string& adUnitId, Color color) override;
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
  struct Showing {
    SimulatedAdFormat format;
    std::string unitId;
    FullscreenAdView view;
    TaskHandle countdown;
    // The rewarded countdown: seconds left at the start of the current step,
    // and the game time that step began. In the background it stands still.
    double rewardLeft = 0;
    double stepStartedAt = 0;
    bool paused = false;
  };
  struct Banner {
    BannerAdView view;
    bool loaded = false;
    TaskHandle loading;
  };

  Task InitJob();
  Task LoadJob(SimulatedAdFormat format, std::string unitId);
  Task BannerLoadJob(std::string unitId);
  Task DisplayJob(SimulatedAdFormat format, std::string unitId, bool fails, std::string reason);
  Task RewardCountdownJob();

  void Spawn(Task task, const char* name);
  bool Fills(SimulatedAdFormat format);
  void Load(SimulatedAdFormat format, const std::string& unitId);
  bool IsReady(SimulatedAdFormat format, const std::string& unitId) const;
  void Show(SimulatedAdFormat format, const std::string& unitId);
  void CloseOverlay();
  void OnOverlayPause(bool paused);
  void OnOverlayDestroyed();
  void OnBannerDestroyed(const std::string& unitId);
  FullscreenAdEvents& EventsOf(SimulatedAdFormat format);
  AdInfo InfoFor(const std::string& unitId) const;
  Action<> WhileAlive(Action<> action) const;

  Engine& engine_;
  SimulatedAdsConfig config_;
  SeededRandom random_;
  SimulatedAdSurfaces surfaces_;
  std::string sdkKey_;
  bool initStarted_ = false;
  bool initialized_ = false;
  std::set<std::pair<SimulatedAdFormat, std::string>> ready_;
  std::optional<Showing> showing_;
  std::map<std::string, Banner> banners_;
  std::vector<TaskHandle> tasks_;
  Lifetime lifetime_;
};

}  // namespace Platform::Desktop
