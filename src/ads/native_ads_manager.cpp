#include "ads/native_ads_manager.h"

#include <algorithm>
#include <string>
#include <utility>

#include "ads/ads_manager.h"
#include "ads/ui_overlaps.h"
#include "ads/utilities.h"
#include "engine/clock.h"
#include "engine/injection.h"
#include "engine/log.h"

namespace Template_28::Ads {

using Self = NativeAdsManager;

NativeAdsManager::~NativeAdsManager() {
  loadAdJob.Kill();
}

void NativeAdsManager::Inject(Platform::Injector& injector) {
  adsManager = injector.Resolve<AdsManager>();
}

void NativeAdsManager::Wake() {
  overlappableItems.clear();
  if (!nativeAdGoOver) return;
  itemsToCheck = nativeAdGoOver->GetComponentsInChildren<Platform::BoxCollider>(false);
  for (auto* collider : itemsToCheck) overlappableItems.emplace_back(*collider);
}

// A fresh ad stays on show from the last visit, with no flash of the cover;
// each activation after the first still asks for the next one, and its
// retries start from the shortest wait.
void NativeAdsManager::OnEnable() {
  ShowCover(!ShowsFreshAd());
  if (firstCall) {
    firstCall = false;
    return;
  }
  retryAttempt = 0;
  engine().queue().Enqueue(DeferredRequest());
}

void NativeAdsManager::OnDisable() {
  loadAdJob.Kill();
  retryLeftWhilePaused.reset();
}

void NativeAdsManager::OnApplicationPause(bool paused) {
  if (paused) {
    if (!loadAdJob.IsRunning()) return;
    loadAdJob.Kill();
    retryLeftWhilePaused = std::max(0.0, retryDueAt - engine().time().time);
    return;
  }
  if (!retryLeftWhilePaused) return;
  const double left = *retryLeftWhilePaused;
  retryLeftWhilePaused.reset();
  if (isActiveAndEnabled()) StartRetry(left);
}

void NativeAdsManager::Update() {
  if (unifiedNativeAdLoaded) {
    unifiedNativeAdLoaded = false;
    ResetParts();
    FillParts();
    adShown = true;
    shownAdLoadedAt = nativeAdLoadedAt;
    // The cover gives way only now, so no half-filled card is ever drawn.
    ShowCover(false);
  }
  CheckOverlaps();
}

bool NativeAdsManager::ShowsFreshAd() const {
  return adShown && Now() - shownAdLoadedAt < kFreshSeconds;
}

double NativeAdsManager::Now() const {
  const auto* clock = services().clock;
  return clock ? clock->RealTimeSinceStartup() : 0;
}

void NativeAdsManager::ShowCover(bool shown) {
  nativeAdGoOver->SetActive(shown);
  if (adParts) adParts->SetActive(!shown);
}

void NativeAdsManager::RequestNativeAd() {
  const bool initialized = adsManager && adsManager->IsNativeAdsInitialized();
  Platform::DeveloperLog::Warning(std::string("RNA -> ") + (initialized ? "True" : "False"));
  if (!initialized) return;
  auto* sdk = services().nativeAds;
  if (!sdk) return;
  const std::string unitId = adsManager->NativeAdID();
  Platform::DeveloperLog::Warning("REQ -> START");
  loaderListeners.Clear();
  adLoader = sdk->CreateAdLoader(unitId);
  if (!adLoader) return;
  loaderListeners.Add(adLoader->OnNativeAdLoaded,
                      Platform::Bind(this, &Self::HandleNativeAdLoaded));
  loaderListeners.Add(adLoader->OnAdFailedToLoad,
                      Platform::Bind(this, &Self::HandleAdFailedToLoad));
  adLoader->Load(Platform::NativeAdRequest{});
}

void NativeAdsManager::EnableDisableColliders(bool enabled) {
  fullBlock = !enabled;
  for (auto& item : overlappableItems) item.itemCollider->SetEnabled(enabled);
}

void NativeAdsManager::HandleNativeAdLoaded(std::shared_ptr<Platform::NativeAd> ad) {
  Platform::DeveloperLog::Warning("NATIVE LOADED " + (ad ? ad->ToString() : std::string("null")));
  retryAttempt = 0;
  nativeAd = std::move(ad);
  nativeAdLoadedAt = Now();
  unifiedNativeAdLoaded = nativeAd != nullptr;
}

void NativeAdsManager::HandleAdFailedToLoad(const Platform::NativeAdError& error) {
  Platform::DeveloperLog::Warning("NATIVE FAILED " + error.ToString());
  retryAttempt++;
  loadAdJob.Kill();
  retryLeftWhilePaused.reset();
  // Retries run only while the panel is shown; the next activation asks anew.
  if (isActiveAndEnabled()) StartRetry(Utilities::RetryDelay(retryAttempt));
  if (!ShowsFreshAd()) ShowCover(true);
}

void NativeAdsManager::StartRetry(double delay) {
  retryDueAt = engine().time().time + delay;
  loadAdJob =
      engine().tasks().Start(RetryJob(static_cast<float>(delay)), nullptr, "NativeAdRetryJob");
}

Platform::Task NativeAdsManager::RetryJob(float delay) {
  co_await Platform::WaitForSeconds{delay};
  if (auto* sdk = services().nativeAds) sdk->RunOnMainThread(DeferredRequest());
}

Platform::Action<> NativeAdsManager::DeferredRequest() {
  return [this, alive = lifetime.Watching()] {
    if (alive.Alive() && isActiveAndEnabled()) RequestNativeAd();
  };
}

void NativeAdsManager::ResetParts() {
  Platform::GameObject* parts[] = {
      &appIcon->gameObject(),
      &headlines->gameObject(),
      &store->gameObject(),
      &bodyText->gameObject(),
      &bigImage->gameObject(),
      &buttonText->gameObject(),
      buttonBack,
  };
  for (auto* part : parts) {
    if (!part->activeSelf()) part->SetActive(true);
  }
}

namespace {

// Shows the text in the label, or hides the label when the ad has none;
// registers the label's object with the ad when shown.
template <typename Register>
void FillText(Platform::Label& label, const std::optional<std::string>& text, Register registerView,
              const char* operation) {
  if (!text) {
    label.gameObject().SetActive(false);
    return;
  }
  label.SetText(*text);
  if (!registerView(label.gameObject())) {
    Platform::DeveloperLog::Warning(std::string(operation) + " Unsuccessfull");
  }
}

}  // namespace

void NativeAdsManager::FillParts() {
  auto& ad = *nativeAd;

  if (auto icon = ad.GetIconTexture()) {
    appIcon->texture = *icon;
    if (!ad.RegisterIconView(appIcon->gameObject())) {
      Platform::DeveloperLog::Warning("RegisterIconView Unsuccessfull");
    }
  } else {
    appIcon->gameObject().SetActive(false);
  }

  FillText(
      *headlines, ad.GetHeadlineText(),
      [&ad](Platform::GameObject& view) { return ad.RegisterHeadlineView(view); },
      "RegisterHeadlineView");
  FillText(
      *store, ad.GetStoreText(),
      [&ad](Platform::GameObject& view) { return ad.RegisterStoreView(view); },
      "RegisterStoreView");
  FillText(
      *bodyText, ad.GetBodyText(),
      [&ad](Platform::GameObject& view) { return ad.RegisterBodyView(view); }, "RegisterBodyView");

  const auto images = ad.GetImageTextures();
  if (images.empty()) {
    bigImage->gameObject().SetActive(false);
  } else {
    bigImage->texture = images.front();
    ad.RegisterImageViews({&bigImage->gameObject()});
  }

  const auto callToAction = ad.GetCallToActionText();
  if (!callToAction) {
    buttonText->gameObject().SetActive(false);
    buttonBack->SetActive(false);
    return;
  }
  buttonText->SetText(*callToAction);
  if (!ad.RegisterCallToActionView(buttonText->gameObject())) {
    Platform::DeveloperLog::Warning("RegisterCallToActionView Unsuccessfull");
  }
}

void NativeAdsManager::CheckOverlaps() {
  if (fullBlock) return;
  for (auto& item : overlappableItems) {
    bool overlapped = false;
    // An element without a rectangle has nothing to overlap with.
    if (item.itemTrans) {
      for (auto* watched : transformsToCheck) {
        if (watched && UIOverlaps::Overlaps(*item.itemTrans, *watched)) {
          overlapped = true;
          break;
        }
      }
    }
    item.itemCollider->SetEnabled(!overlapped);
  }
}

}  // namespace Template_28::Ads
