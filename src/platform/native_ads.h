#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/action.h"

namespace Platform {

class GameObject;

// Native-ad SDK: ads delivered as parts (texts and pictures) that the app lays
// out itself and registers back with the ad. Every callback is raised on the
// frame-loop thread.

// Unit identifier the SDK serves test ads for.
inline constexpr const char* kNativeAdsTestUnitId = "native-test-unit";

struct NativeInitializationStatus {
  std::string description;
  std::string ToString() const { return description; }
};

struct NativeAdError {
  int code = 0;
  std::string message;
  std::string ToString() const { return "(" + std::to_string(code) + ") " + message; }
};

// Request options; the app only ever uses the defaults.
struct NativeAdRequest {
  std::vector<std::string> keywords;
};

// One loaded ad. Textures are image file paths. A part the ad lacks is absent;
// an empty text is present.
class NativeAd {
 public:
  virtual ~NativeAd() = default;
  virtual std::optional<std::string> GetIconTexture() const = 0;
  virtual std::optional<std::string> GetHeadlineText() const = 0;
  virtual std::optional<std::string> GetStoreText() const = 0;
  virtual std::optional<std::string> GetBodyText() const = 0;
  virtual std::optional<std::string> GetCallToActionText() const = 0;
  virtual std::vector<std::string> GetImageTextures() const = 0;

  // Tells the ad which scene object shows a part, so taps on it count as the
  // ad's. True when the ad accepted the view.
  virtual bool RegisterIconView(GameObject& view) = 0;
  virtual bool RegisterHeadlineView(GameObject& view) = 0;
  virtual bool RegisterStoreView(GameObject& view) = 0;
  virtual bool RegisterBodyView(GameObject& view) = 0;
  virtual bool RegisterCallToActionView(GameObject& view) = 0;
  // Number of image views accepted.
  virtual int RegisterImageViews(const std::vector<GameObject*>& views) = 0;

  virtual std::string ToString() const = 0;
};

// Loads native ads for one unit; each Load ends in one of the two events.
class NativeAdLoader {
 public:
  virtual ~NativeAdLoader() = default;
  Event<std::shared_ptr<NativeAd>> OnNativeAdLoaded;
  Event<const NativeAdError&> OnAdFailedToLoad;
  virtual void Load(const NativeAdRequest& request) = 0;
};

class NativeAds {
 public:
  virtual ~NativeAds() = default;
  // The callback runs once when the SDK is ready.
  virtual void Initialize(Action<const NativeInitializationStatus&> onComplete) = 0;
  virtual std::shared_ptr<NativeAdLoader> CreateAdLoader(const std::string& adUnitId) = 0;
  // Runs the action on the frame-loop thread at the SDK's next update.
  virtual void RunOnMainThread(Action<> action) = 0;
};

}  // namespace Platform
