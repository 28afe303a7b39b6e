#include "ads/ads_manager.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "ads/app_open_ad_controller.h"
#include "ads/banner_ad_controller.h"
#include "ads/interstitial_ad_controller.h"
#include "ads/rewarded_ad_controller.h"
#include "ads/utilities.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/random.h"

namespace Template_28::Ads {

namespace {

// Keys of this family are 86 characters of letters and digits, but some
// carry '-' or '_'; refusing a valid key would switch every ad off, so the
// check holds only what a request needs: a bounded word without spaces.
constexpr std::size_t kMaxSdkKeyLength = 256;

bool IsSdkKeyForm(const std::string& key) {
  return !key.empty() && key.size() <= kMaxSdkKeyLength &&
         std::all_of(key.begin(), key.end(),
                     [](unsigned char c) { return std::isalnum(c) || c == '-' || c == '_'; });
}

bool IsUnitKeyForm(const std::string& key) {
  return key.size() == 16 && std::all_of(key.begin(), key.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

}  // namespace

AdsManager::AdsManager() = default;

AdsManager::~AdsManager() = default;

void AdsManager::Start() {
  StartTask(StartJob(), "AdsManagerStartJob");
}

Platform::Task AdsManager::StartJob() {
  // A malformed key switches every ad off, the native ones too: a half-lit
  // set of ads would only hide the fault.
  const bool keysUsable = KeysAreUsable();
  auto* mediation = services().adMediation;
  const bool usable = mediation && keysUsable;
  auto* nativeAds = keysUsable ? services().nativeAds : nullptr;
  if (nativeAds) {
    nativeAds->Initialize(
        [this, alive = lifetime.Watching()](const Platform::NativeInitializationStatus& status) {
          if (!alive.Alive()) return;
          OnNativeInitialized(status);
        });
  }
  lastAdsShown = services().clock->LocalNow();
  if (usable) {
    sdkListeners.Add(mediation->OnSdkInitializedEvent,
                     Platform::Bind(this, &AdsManager::OnSdkInitializedEvent));
  }
  co_await Platform::WaitForSeconds{0.1};
  if (!usable) co_return;
  mediation->SetSdkKey(sdkKey);
  mediation->InitializeSdk();
}

bool AdsManager::KeysAreUsable() const {
  std::vector<std::string> bad;
  if (!IsSdkKeyForm(sdkKey)) bad.push_back("sdkKey");
  const std::pair<const char*, const std::string*> units[] = {
      {"bannerAdKey", &bannerAdKey},
      {"interstitialAdKey", &interstitialAdKey},
      {"rewardedAdKey", &rewardedAdKey},
      {"appOpenAdKey", &appOpenAdKey},
  };
  for (const auto& [name, value] : units) {
    if (!IsUnitKeyForm(*value)) bad.push_back(name);
  }
  if (bad.empty()) return true;
  std::string names;
  for (const auto& name : bad) names += (names.empty() ? "" : ", ") + name;
  Platform::Log::Warning(
      "Ad settings missing or malformed, every ad stays off (native ones too): " + names);
  return false;
}

void AdsManager::OnNativeInitialized(const Platform::NativeInitializationStatus& status) {
  Platform::Log::Info("NTV INIT -> " + status.ToString());
  isNativeAdsInitialized = true;
}

void AdsManager::OnSdkInitializedEvent(const Platform::SdkConfiguration&) {
  // The SDK reports once; a second report must not build a second set of units.
  if (isInitialized) return;
  isInitialized = true;
  auto& mediation = *services().adMediation;
  auto& tasks = engine().tasks();
  bannerController = std::make_unique<BannerAdController>(mediation, bannerAdKey);
  interstitialController =
      std::make_unique<InterstitialAdController>(mediation, tasks, interstitialAdKey);
  rewardedController = std::make_unique<RewardedAdController>(mediation, tasks, rewardedAdKey);
  openAppController =
      std::make_unique<AppOpenAdController>(mediation, *services().clock, appOpenAdKey);
  openAppController->OnOpenAdLoadedOnStart = &OnOpenAdLoadedOnStart;
  LoadAppOpenAd();
}

bool AdsManager::CheckAdsLastTime() {
  const double elapsed = Platform::SecondsBetween(lastAdsShown, services().clock->LocalNow());
  Platform::Log::Info("CALT -> " + Utilities::NumberText(elapsed));
  // The first request of a run passes at once, unless a full-screen ad (the
  // start's app-open ad, say) has closed within adsDelay.
  if (elapsed >= static_cast<double>(adsDelay) || (isFirstRun && !lastFullScreenAdClosed)) {
    isFirstRun = false;
    return true;
  }
  return false;
}

void AdsManager::ShowInterstitialAd(Platform::Action<> onAdsShown, bool withLoadNext) {
  const Continuation continuation(std::move(onAdsShown), {}, account);
  if (WaitForAdOnScreen(continuation)) return;
  if (!isInitialized || !CheckAdsLastTime()) {
    continuation.Done();
    return;
  }
  ShowInterstitialFor(continuation, withLoadNext);
}

void AdsManager::ShowInterstitialFor(const Continuation& continuation, bool withLoadNext) {
  onScreen = FullScreenAd::Interstitial;
  current = continuation;
  // Called at once with false when no ad is ready; an SDK that reports again
  // finds the continuation settled and changes nothing.
  interstitialController->ShowInterstitialAd(
      [this, continuation](bool shown) {
        if (!continuation.Pending()) return;
        EndFullScreen(shown);
        current.reset();
        continuation.Done();
        RunWaiting();
      },
      withLoadNext);
}

void AdsManager::ShowRewardedAd(Platform::Action<> onSuccessCallback,
                                Platform::Action<> onFailCallback) {
  const Continuation continuation(std::move(onSuccessCallback), std::move(onFailCallback), account);
  if (WaitForAdOnScreen(continuation)) return;
  if (!isInitialized || !CheckAdsLastTime()) {
    continuation.Done();
    return;
  }
  if (!Utilities::CheckChance(rewardedChance, *services().random)) {
    // The interstitial road applies the frequency rule again.
    if (!CheckAdsLastTime()) {
      continuation.Done();
      return;
    }
    ShowInterstitialFor(continuation, true);
    return;
  }
  onScreen = FullScreenAd::Rewarded;
  current = continuation;
  // The caller goes on once the ad is gone, so that nothing navigates beneath
  // it: with the reward, or when the ad could not be shown at all; an ad
  // closed before its reward declines. Some networks report the reward just
  // after the close: it still counts if it comes within kLateRewardSeconds.
  auto rewarded = std::make_shared<bool>(false);
  auto closed = std::make_shared<bool>(false);
  rewardedController->ShowRewardedAd(
      [this, continuation, rewarded, closed](bool earned) {
        if (!continuation.Pending()) return;
        if (earned && !*closed) {
          *rewarded = true;
          return;
        }
        if (earned) Platform::Log::Info("REWARD AFTER CLOSE -> counted");
        lateReward.Kill();
        if (!earned) EndFullScreen(false);
        current.reset();
        continuation.Done();
        RunWaiting();
      },
      [this, continuation, rewarded, closed](bool hidden) {
        if (!continuation.Pending() || *closed) return;
        if (!hidden)
          Platform::DeveloperLog::Warning("REWARDED DISPLAY FAILED -> going on without it");
        EndFullScreen(hidden);
        if (!hidden || *rewarded) {
          current.reset();
          continuation.Done();
          RunWaiting();
          return;
        }
        // Still the current one: later requests keep waiting behind it.
        *closed = true;
        lateReward = StartTask(LateRewardJob(continuation), "LateRewardJob");
      });
}

Platform::Task AdsManager::LateRewardJob(Continuation continuation) {
  co_await Platform::WaitForSeconds{kLateRewardSeconds};
  if (!continuation.Pending()) co_return;
  current.reset();
  continuation.Declined();
  RunWaiting();
}

bool AdsManager::WaitForAdOnScreen(const Continuation& continuation) {
  if (onScreen == FullScreenAd::None && !(current && current->Pending())) return false;
  Platform::Log::Info("AD ON SCREEN -> the request waits for it to close");
  waiting.push_back(continuation);
  return true;
}

// Every full-screen ad that closes starts the adsDelay interval, whatever
// its kind: no interstitial comes right after another ad.
void AdsManager::EndFullScreen(bool shown) {
  onScreen = FullScreenAd::None;
  if (!shown) return;
  lastAdsShown = services().clock->LocalNow();
  lastFullScreenAdClosed = lastAdsShown;
}

void AdsManager::RunWaiting() {
  // Those waiting go on after the one before them, never ahead of it.
  if (current && current->Pending()) return;
  // Taken out first: a continuation may make a request that shows the next
  // ad, whose own continuation then comes after these.
  auto batch = std::move(waiting);
  waiting.clear();
  for (const auto& continuation : batch) continuation.Done();
}

int AdsManager::OwedContinuations() const {
  int owed = current && current->Pending() ? 1 : 0;
  for (const auto& continuation : waiting) owed += continuation.Pending() ? 1 : 0;
  return owed;
}

void AdsManager::ShowBanner() {
  if (isInitialized) bannerController->ShowBanner();
}

void AdsManager::HideBanner() {
  if (isInitialized) bannerController->HideBanner();
}

// The app-open operations need the unit, which exists only once mediation is
// up; earlier calls are dropped rather than trusted never to come.
void AdsManager::ShowAppOpenAd() {
  if (!openAppController || onScreen != FullScreenAd::None) return;
  ShowAppOpen();
}

void AdsManager::ShowAppOpen() {
  const bool asked = openAppController->ShowAd([this](bool shown) {
    if (onScreen != FullScreenAd::AppOpen) return;
    EndFullScreen(shown);
    RunWaiting();
  });
  if (asked) onScreen = FullScreenAd::AppOpen;
}

void AdsManager::LoadAppOpenAd() {
  if (openAppController) openAppController->LoadAd();
}

void AdsManager::LoadInterstitialAd() {
  if (interstitialController) interstitialController->LoadInterstitialAd(0);
}

bool AdsManager::IsInterstitialReady() const {
  return isInitialized && interstitialController->IsAdReady();
}

bool AdsManager::IsRewardedReady() const {
  return isInitialized && rewardedController->IsAdReady();
}

// The app-open ad never covers another full-screen ad, nor follows one
// within adsDelay seconds.
void AdsManager::OnApplicationPause(bool paused) {
  if (paused || !isInitialized || onScreen != FullScreenAd::None) return;
  if (lastFullScreenAdClosed) {
    const double elapsed =
        Platform::SecondsBetween(*lastFullScreenAdClosed, services().clock->LocalNow());
    if (elapsed < static_cast<double>(adsDelay)) {
      Platform::Log::Info("OPEN AD HELD BACK -> " + Utilities::NumberText(elapsed));
      return;
    }
  }
  ShowAppOpen();
}

}  // namespace Template_28::Ads
