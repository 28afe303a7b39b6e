#pragma once

#include <string>

#include "engine/action.h"
#include "engine/frame_loop.h"
#include "toolkit/ui.h"

namespace Platform::Desktop {

// Tells its owner when the scene destroys the surface it sits on (at
// shutdown, say), so the owner never reaches for a dead object, and when the
// app goes to the background and comes back.
class SimulatedAdSurface : public Component {
 public:
  Action<> onDestroyed;
  Action<bool> onPause;
  void OnDestroy() override {
    auto callback = onDestroyed;
    onDestroyed = {};
    callback();
  }
  void OnApplicationPause(bool paused) override {
    auto callback = onPause;
    callback(paused);
  }
};

enum class FullscreenAdKind { Interstitial, Rewarded, AppOpen };

// The objects of a full-screen ad a network shows over the app.
struct FullscreenAdView {
  GameObject* overlay = nullptr;  // named "AdOverlay"
  Button* creative = nullptr;     // tapping the picture counts as a click
  Button* closeButton = nullptr;  // named "closeButton"; hidden until the reward for rewarded ads
  Label* countdown = nullptr;     // rewarded ads only
};

// The bottom banner: "AdBanner" inside its own canvas object.
struct BannerAdView {
  GameObject* canvas = nullptr;
  GameObject* banner = nullptr;  // named "AdBanner", 1080 x 160 at the bottom centre
  Image* background = nullptr;
  GameObject* creative = nullptr;  // shown once the banner has loaded
  Button* creativeButton = nullptr;
};

// Builds the simulated networks' surfaces from the UI toolkit, each marked
// with the gold "Test ad" badge. Texts come from the app's string table when
// it has them.
class SimulatedAdSurfaces {
 public:
  // Full-screen surfaces draw above every page, the banner above pages but
  // below them.
  static constexpr int kBannerSortOrder = 30000;
  static constexpr int kOverlaySortOrder = 32000;

  explicit SimulatedAdSurfaces(Engine& engine) : engine_(engine) {}

  FullscreenAdView BuildFullscreen(FullscreenAdKind kind) const;
  BannerAdView BuildBanner() const;

  // A creative picture under the packaged assets ("ads/banner.png").
  std::string CreativePath(const std::string& relative) const;
  // The localized entry of key, or the English fallback.
  std::string Text(const std::string& key, const std::string& fallback) const;
  // "Reward in N s" for the seconds left.
  std::string RewardCountdownText(int seconds) const;

 private:
  // A badge of the given height whose corner (anchor and pivot) sits at
  // position.
  GameObject& Badge(GameObject& parent, Vector2 corner, Vector2 position, float height) const;
  Button& TextButton(GameObject& parent, const std::string& name, const std::string& text,
                     Color fill, Color textColor, Vector2 anchor, Vector2 position,
                     Vector2 size) const;

  Engine& engine_;
};

}  // namespace Platform::Desktop
