#include "backends/simulated_ads/simulated_ad_mediation.h"

#include <algorithm>
#include <cmath>

namespace Platform::Desktop {

namespace {

// How often an empty banner asks its network again, as SDKs do on their own.
constexpr double kBannerRetrySeconds = 10.0;

FullscreenAdKind KindOf(SimulatedAdFormat format) {
  switch (format) {
    case SimulatedAdFormat::Rewarded:
      return FullscreenAdKind::Rewarded;
    case SimulatedAdFormat::AppOpen:
      return FullscreenAdKind::AppOpen;
    default:
      return FullscreenAdKind::Interstitial;
  }
}

}  // namespace

SimulatedAdMediation::SimulatedAdMediation(Engine& engine, const SimulatedAdsConfig& config,
                                           std::uint32_t seed)
    : engine_(engine), config_(config), random_(seed), surfaces_(engine) {}

SimulatedAdMediation::~SimulatedAdMediation() {
  lifetime_.End();
  for (auto& task : tasks_) task.Kill();
  if (showing_) {
    showing_->countdown.Kill();
    if (auto* overlay = showing_->view.overlay) engine_.Destroy(*overlay);
  }
  for (auto& [unitId, banner] : banners_) {
    banner.loading.Kill();
    if (banner.view.canvas) engine_.Destroy(*banner.view.canvas);
  }
}

Action<> SimulatedAdMediation::WhileAlive(Action<> action) const {
  return [alive = lifetime_.Watching(), action] {
    if (alive.Alive()) action();
  };
}

void SimulatedAdMediation::Spawn(Task task, const char* name) {
  std::erase_if(tasks_, [](const TaskHandle& t) { return !t.IsRunning(); });
  tasks_.push_back(engine_.tasks().Start(std::move(task), nullptr, name));
}

bool SimulatedAdMediation::Fills(SimulatedAdFormat format) {
  const double fill = config_.fill.Of(format);
  if (fill <= 0) return false;
  if (fill >= 1) return true;
  return random_.Value01() < fill;
}

AdInfo SimulatedAdMediation::InfoFor(const std::string& unitId) const {
  return AdInfo{unitId, "Simulated", 0.001};
}

FullscreenAdEvents& SimulatedAdMediation::EventsOf(SimulatedAdFormat format) {
  switch (format) {
    case SimulatedAdFormat::Rewarded:
      return rewardedEvents;
    case SimulatedAdFormat::AppOpen:
      return appOpenEvents;
    default:
      return interstitialEvents;
  }
}

// The key only unlocks the network; it is kept and never shown anywhere.
void SimulatedAdMediation::SetSdkKey(const std::string& sdkKey) {
  sdkKey_ = sdkKey;
}

void SimulatedAdMediation::InitializeSdk() {
  if (initStarted_) return;
  initStarted_ = true;
  Spawn(InitJob(), "SimulatedAdInitJob");
}

Task SimulatedAdMediation::InitJob() {
  co_await WaitForSeconds{config_.initSeconds};
  initialized_ = true;
  OnSdkInitializedEvent.Invoke(SdkConfiguration{true});
}

void SimulatedAdMediation::Load(SimulatedAdFormat format, const std::string& unitId) {
  Spawn(LoadJob(format, unitId), "SimulatedAdLoadJob");
}

Task SimulatedAdMediation::LoadJob(SimulatedAdFormat format, std::string unitId) {
  co_await WaitForSeconds{config_.loadSeconds.Of(format)};
  if (!Fills(format)) {
    EventsOf(format).OnAdLoadFailedEvent.Invoke(unitId, AdErrorInfo{204, "No fill"});
    co_return;
  }
  ready_.insert({format, unitId});
  EventsOf(format).OnAdLoadedEvent.Invoke(unitId, InfoFor(unitId));
}

bool SimulatedAdMediation::IsReady(SimulatedAdFormat format, const std::string& unitId) const {
  return ready_.count({format, unitId}) != 0;
}

void SimulatedAdMediation::Show(SimulatedAdFormat format, const std::string& unitId) {
  if (showing_) {
    Spawn(DisplayJob(format, unitId, true, "Another ad is showing"), "SimulatedAdDisplayJob");
    return;
  }
  if (!IsReady(format, unitId)) {
    Spawn(DisplayJob(format, unitId, true, "No ad ready"), "SimulatedAdDisplayJob");
    return;
  }
  ready_.erase({format, unitId});
  const double failure = config_.displayFailure.Of(format);
  const bool fails = failure >= 1 || (failure > 0 && random_.Value01() < failure);
  if (fails) {
    Spawn(DisplayJob(format, unitId, true, "Simulated display failure"), "SimulatedAdDisplayJob");
    return;
  }

  showing_ = Showing{format, unitId, surfaces_.BuildFullscreen(KindOf(format)), {}};
  auto& view = showing_->view;
  auto& surface = view.overlay->AddComponent<SimulatedAdSurface>();
  surface.onDestroyed = WhileAlive([this] { OnOverlayDestroyed(); });
  surface.onPause = [this, alive = lifetime_.Watching()](bool paused) {
    if (alive.Alive()) OnOverlayPause(paused);
  };
  view.closeButton->onClick.AddListener(WhileAlive([this] { CloseOverlay(); }));
  // The back key does what the close button does, and nothing while it is
  // hidden (a rewarded ad before its reward).
  view.overlay->AddComponent<BackKeyButton>().button = view.closeButton;
  for (Button* target : {view.creative, view.cta}) {
    target->onClick.AddListener(WhileAlive([this, format, unitId] {
      EventsOf(format).OnAdClickedEvent.Invoke(unitId, InfoFor(unitId));
    }));
  }
  if (format == SimulatedAdFormat::Rewarded) {
    showing_->rewardLeft = config_.rewardSeconds;
    showing_->countdown =
        engine_.tasks().Start(RewardCountdownJob(), nullptr, "SimulatedRewardJob");
  }
  Spawn(DisplayJob(format, unitId, false, {}), "SimulatedAdDisplayJob");
}

// Display outcomes arrive on a later frame, as from a real network.
Task SimulatedAdMediation::DisplayJob(SimulatedAdFormat format, std::string unitId, bool fails,
                                      std::string reason) {
  co_await WaitOneFrame{};
  auto& events = EventsOf(format);
  if (fails) {
    events.OnAdDisplayFailedEvent.Invoke(unitId, AdErrorInfo{-23, reason}, InfoFor(unitId));
    co_return;
  }
  events.OnAdDisplayedEvent.Invoke(unitId, InfoFor(unitId));
  events.OnAdRevenuePaidEvent.Invoke(unitId, InfoFor(unitId));
}

Task SimulatedAdMediation::RewardCountdownJob() {
  if (!showing_) co_return;
  if (showing_->rewardLeft <= 0) co_await WaitOneFrame{};
  while (showing_ && showing_->rewardLeft > 0) {
    const double whole = std::ceil(showing_->rewardLeft);
    if (showing_->view.countdown) {
      SimulatedAdSurfaces::Localize(*showing_->view.countdown, "ad_reward_in", "Reward in {0} s",
                                    {std::to_string(static_cast<int>(whole))});
    }
    const double step = showing_->rewardLeft - (whole - 1);
    showing_->stepStartedAt = engine_.time().time;
    co_await WaitForSeconds{step};
    if (!showing_) co_return;
    showing_->rewardLeft = whole - 1;
  }
  if (!showing_) co_return;
  if (showing_->view.countdown) {
    SimulatedAdSurfaces::Localize(*showing_->view.countdown, "ad_reward_earned", "Reward earned");
  }
  showing_->view.closeButton->gameObject().SetActive(true);
  const std::string unitId = showing_->unitId;
  rewardedEvents.OnAdReceivedRewardEvent.Invoke(unitId, AdReward{"test coins", 50},
                                                InfoFor(unitId));
}

// The countdown waits while the app is in the background, as the network's
// own player would, and goes on from where it stood.
void SimulatedAdMediation::OnOverlayPause(bool paused) {
  if (!showing_ || showing_->format != SimulatedAdFormat::Rewarded) return;
  if (paused) {
    if (showing_->paused || !showing_->countdown.IsRunning()) return;
    showing_->paused = true;
    showing_->countdown.Kill();
    const double spent = engine_.time().time - showing_->stepStartedAt;
    showing_->rewardLeft = std::max(0.0, showing_->rewardLeft - spent);
    return;
  }
  if (!showing_->paused) return;
  showing_->paused = false;
  showing_->countdown = engine_.tasks().Start(RewardCountdownJob(), nullptr, "SimulatedRewardJob");
}

void SimulatedAdMediation::CloseOverlay() {
  if (!showing_) return;
  Showing closing = std::move(*showing_);
  showing_.reset();
  closing.countdown.Kill();
  if (auto* notifier = closing.view.overlay->GetComponent<SimulatedAdSurface>()) {
    notifier->onDestroyed = {};
  }
  engine_.Destroy(*closing.view.overlay);
  EventsOf(closing.format).OnAdHiddenEvent.Invoke(closing.unitId, InfoFor(closing.unitId));
}

void SimulatedAdMediation::OnOverlayDestroyed() {
  if (!showing_) return;
  showing_->countdown.Kill();
  showing_.reset();
}

void SimulatedAdMediation::CreateBanner(const std::string& adUnitId, BannerPosition position) {
  if (banners_.count(adUnitId)) return;
  auto& banner = banners_[adUnitId];
  banner.view = surfaces_.BuildBanner();
  if (position == BannerPosition::TopCenter) {
    banner.view.banner->GetComponent<RectTransform>()->Place({0.5f, 1}, {0, -80}, {1080, 160});
  }
  banner.view.canvas->AddComponent<SimulatedAdSurface>().onDestroyed =
      WhileAlive([this, adUnitId] { OnBannerDestroyed(adUnitId); });
  for (Button* target : {banner.view.creativeButton, banner.view.cta}) {
    target->onClick.AddListener(WhileAlive(
        [this, adUnitId] { bannerEvents.OnAdClickedEvent.Invoke(adUnitId, InfoFor(adUnitId)); }));
  }
  banner.loading = engine_.tasks().Start(BannerLoadJob(adUnitId), nullptr, "SimulatedBannerJob");
}

Task SimulatedAdMediation::BannerLoadJob(std::string unitId) {
  for (;;) {
    co_await WaitForSeconds{config_.loadSeconds.banner};
    auto it = banners_.find(unitId);
    if (it == banners_.end()) co_return;
    if (Fills(SimulatedAdFormat::Banner)) {
      it->second.loaded = true;
      it->second.view.creative->SetActive(true);
      bannerEvents.OnAdLoadedEvent.Invoke(unitId, InfoFor(unitId));
      co_return;
    }
    bannerEvents.OnAdLoadFailedEvent.Invoke(unitId, AdErrorInfo{204, "No fill"});
    co_await WaitForSeconds{kBannerRetrySeconds};
  }
}

void SimulatedAdMediation::OnBannerDestroyed(const std::string& unitId) {
  auto it = banners_.find(unitId);
  if (it == banners_.end()) return;
  it->second.loading.Kill();
  banners_.erase(it);
}

void SimulatedAdMediation::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
  if (auto it = banners_.find(adUnitId); it != banners_.end())
    it->second.view.background->color = color;
}

void SimulatedAdMediation::ShowBanner(const std::string& adUnitId) {
  if (auto it = banners_.find(adUnitId); it != banners_.end())
    it->second.view.banner->SetActive(true);
}

void SimulatedAdMediation::HideBanner(const std::string& adUnitId) {
  if (auto it = banners_.find(adUnitId); it != banners_.end()) {
    it->second.view.banner->SetActive(false);
  }
}

void SimulatedAdMediation::LoadInterstitial(const std::string& adUnitId) {
  Load(SimulatedAdFormat::Interstitial, adUnitId);
}

bool SimulatedAdMediation::IsInterstitialReady(const std::string& adUnitId) const {
  return IsReady(SimulatedAdFormat::Interstitial, adUnitId);
}

void SimulatedAdMediation::ShowInterstitial(const std::string& adUnitId,
                                            const std::optional<std::string>&,
                                            const std::optional<std::string>&) {
  Show(SimulatedAdFormat::Interstitial, adUnitId);
}

void SimulatedAdMediation::LoadRewardedAd(const std::string& adUnitId) {
  Load(SimulatedAdFormat::Rewarded, adUnitId);
}

bool SimulatedAdMediation::IsRewardedAdReady(const std::string& adUnitId) const {
  return IsReady(SimulatedAdFormat::Rewarded, adUnitId);
}

void SimulatedAdMediation::ShowRewardedAd(const std::string& adUnitId,
                                          const std::optional<std::string>&,
                                          const std::optional<std::string>&) {
  Show(SimulatedAdFormat::Rewarded, adUnitId);
}

// The simulated network serves no rewarded interstitials.
bool SimulatedAdMediation::IsRewardedInterstitialAdReady(const std::string&) const {
  return false;
}

void SimulatedAdMediation::LoadAppOpenAd(const std::string& adUnitId) {
  Load(SimulatedAdFormat::AppOpen, adUnitId);
}

bool SimulatedAdMediation::IsAppOpenAdReady(const std::string& adUnitId) const {
  return IsReady(SimulatedAdFormat::AppOpen, adUnitId);
}

void SimulatedAdMediation::ShowAppOpenAd(const std::string& adUnitId,
                                         const std::optional<std::string>&,
                                         const std::optional<std::string>&) {
  Show(SimulatedAdFormat::AppOpen, adUnitId);
}

}  // namespace Platform::Desktop
