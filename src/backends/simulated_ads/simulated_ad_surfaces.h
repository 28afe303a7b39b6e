#pragma once

#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/engine.h"
#include "platform/localization.h"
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

// A label that shows a localized entry of the app's string table (or its
// English fallback) and follows every change of language, so that a surface
// built in one language never keeps it.
class AdText : public Component {
 public:
  std::string key;
  std::string fallback;
  std::vector<std::string> args;  // put into "{0}", "{1}", ...
  void Set(std::string newKey, std::string newFallback, std::vector<std::string> newArgs = {});
  void Refresh();
  void OnEnable() override;
  void OnDisable() override;

 private:
  Action<> listener_;
  Localization* subscribedTo_ = nullptr;
};

enum class FullscreenAdKind { Interstitial, Rewarded, AppOpen };

// A part of a creative picture, in its pixels from the picture's top left
// (the pictures are drawn at one pixel a canvas unit).
struct CreativeArea {
  float x = 0, top = 0, width = 0, height = 0;
};

// Where a creative's own title, icon (or logo) and call-to-action button lie;
// the "Test ad" badge keeps off the first two and the pressed state shows on
// the button alone.
struct CreativeLayout {
  const char* name;  // the advertised game, for the click log
  CreativeArea title, icon, button;
  const char* buttonText;
};

// The objects of a full-screen ad a network shows over the app.
struct FullscreenAdView {
  GameObject* overlay = nullptr;  // named "AdOverlay"
  GameObject* art = nullptr;      // the creative's picture, 1080 x 1920 at the centre
  Button* creative = nullptr;     // tapping the picture counts as a click
  Button* cta = nullptr;          // the picture's own call-to-action button
  GameObject* badge = nullptr;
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
  Button* cta = nullptr;
  GameObject* badge = nullptr;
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

  static const CreativeLayout& LayoutOf(FullscreenAdKind kind);
  static const CreativeLayout& BannerLayout();

  // A creative picture under the packaged assets ("ads/banner.png").
  std::string CreativePath(const std::string& relative) const;
  // The localized entry of key, or the English fallback.
  std::string Text(const std::string& key, const std::string& fallback) const;
  // "Reward in N s" for the seconds left.
  std::string RewardCountdownText(int seconds) const;
  // Makes the label follow the localized entry of key.
  static void Localize(Label& label, std::string key, std::string fallback,
                       std::vector<std::string> args = {});

 private:
  // A badge of the given height whose corner (anchor and pivot) sits at
  // position.
  GameObject& Badge(GameObject& parent, Vector2 corner, Vector2 position, float height) const;
  Button& TextButton(GameObject& parent, const std::string& name, const std::string& key,
                     const std::string& fallback, Color fill, Color textColor, Vector2 anchor,
                     Vector2 position, Vector2 size) const;
  // The picture as one click target with its call-to-action as another; a
  // press on either shows on the call-to-action only, never over the
  // picture.
  void ClickTargets(GameObject& art, const CreativeLayout& layout, Button*& picture,
                    Button*& cta) const;

  Engine& engine_;
};

}  // namespace Platform::Desktop
