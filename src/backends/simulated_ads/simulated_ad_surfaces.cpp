#include "backends/simulated_ads/simulated_ad_surfaces.h"

#include <string_view>

#include "platform/app_paths.h"
#include "platform/localization.h"
#include "toolkit/builders.h"
#include "toolkit/theme.h"

namespace Platform::Desktop {

namespace {

using Build::Panel;
using Build::PlainText;
using Build::Rect;
using Build::UiObject;

// A one-line label filling its parent, centred.
Label& FillingLabel(GameObject& parent, const std::string& name, const std::string& text,
                    float size, Color color) {
  auto& label = PlainText(parent, name, text, size, color, TextAlign::Center, true);
  Rect(label.gameObject()).Stretch();
  label.wrap = false;
  label.richText = false;
  return label;
}

const char* CreativeOf(FullscreenAdKind kind) {
  switch (kind) {
    case FullscreenAdKind::Interstitial:
      return "ads/interstitial.png";
    case FullscreenAdKind::Rewarded:
      return "ads/rewarded.png";
    case FullscreenAdKind::AppOpen:
      return "ads/app_open.png";
  }
  return "";
}

}  // namespace

std::string SimulatedAdSurfaces::CreativePath(const std::string& relative) const {
  const auto* paths = engine_.services().paths;
  const std::string root = paths ? paths->packagedAssetsPath : std::string("assets");
  return root + "/" + relative;
}

std::string SimulatedAdSurfaces::Text(const std::string& key, const std::string& fallback) const {
  const auto* localization = engine_.services().localization;
  if (!localization) return fallback;
  std::string text = localization->GetLocalizedString("Translations", key);
  return text.empty() || text == key ? fallback : text;
}

std::string SimulatedAdSurfaces::RewardCountdownText(int seconds) const {
  std::string text = Text("ad_reward_in", "Reward in {0} s");
  const std::string value = std::to_string(seconds);
  if (auto at = text.find("{0}"); at != std::string::npos) {
    text.replace(at, 3, value);
  } else {
    text += " " + value;
  }
  return text;
}

// The badge is as wide as its text and grows away from the corner it is
// pinned to, so a longer word never runs off the surface.
GameObject& SimulatedAdSurfaces::Badge(GameObject& parent, Vector2 corner, Vector2 position,
                                       float height) const {
  auto& badge = UiObject(parent, "testAdBadge");
  Rect(badge).Place(corner, position, {height * 3, height}, corner);
  // Dark text on the accent gold, well above 4.5:1.
  Panel(badge, Theme::kAccent, height / 4).raycastTarget = false;
  auto& row = badge.AddComponent<HorizontalLayoutGroup>();
  row.controlChildWidth = true;
  row.padding.left = row.padding.right = height / 2;
  auto& fitter = badge.AddComponent<ContentSizeFitter>();
  fitter.horizontalFit = FitMode::PreferredSize;
  fitter.verticalFit = FitMode::Unconstrained;
  FillingLabel(badge, "label", Text("ad_test_badge", "Test ad"), height / 2, Theme::kBackground);
  return badge;
}

Button& SimulatedAdSurfaces::TextButton(GameObject& parent, const std::string& name,
                                        const std::string& text, Color fill, Color textColor,
                                        Vector2 anchor, Vector2 position, Vector2 size) const {
  auto& object = UiObject(parent, name);
  Rect(object).Place(anchor, position, size);
  auto& background = Panel(object, fill, Theme::kButtonRadius);
  auto& button = object.AddComponent<Button>();
  button.targetGraphic = &background;
  auto& label = FillingLabel(object, "label", text, Theme::kButton, textColor);
  label.bestFit = true;
  Rect(label.gameObject()).Stretch(16, 0, 16, 0);
  return button;
}

FullscreenAdView SimulatedAdSurfaces::BuildFullscreen(FullscreenAdKind kind) const {
  FullscreenAdView view;
  auto& overlay = engine_.CreateObject("AdOverlay");
  view.overlay = &overlay;
  overlay.AddComponent<RectTransform>();
  overlay.AddComponent<Canvas>().sortOrder = kOverlaySortOrder;

  // Opaque and a raycast target over the whole canvas, so no tap reaches the
  // app beneath.
  auto& shade = UiObject(overlay, "background");
  Rect(shade).Stretch();
  Panel(shade, Color{0, 0, 0, 1});

  auto& creative = UiObject(overlay, "creative");
  Rect(creative).Stretch();
  auto& picture = creative.AddComponent<Image>();
  picture.sprite = CreativePath(CreativeOf(kind));
  picture.preserveAspect = true;
  auto& creativeButton = creative.AddComponent<Button>();
  creativeButton.targetGraphic = &picture;
  creativeButton.colors.pressed = Color{1, 1, 1, 1};
  view.creative = &creativeButton;

  // Below the creative's own logo and above its title.
  Badge(overlay, {0, 1}, {Theme::kMargin, -250}, 64);

  switch (kind) {
    case FullscreenAdKind::Interstitial:
      view.closeButton = &TextButton(overlay, "closeButton", Text("ad_close", "Close"),
                                     Theme::kRaised, Theme::kText, {1, 1},
                                     {-Theme::kMargin - 120, -Theme::kMargin - 60}, {240, 120});
      break;
    case FullscreenAdKind::Rewarded: {
      auto& pill = UiObject(overlay, "countdown");
      Rect(pill).Place({1, 1}, {-Theme::kMargin - 210, -Theme::kMargin - 60}, {420, 120});
      Panel(pill, Theme::kRaised, Theme::kButtonRadius).raycastTarget = false;
      view.countdown = &FillingLabel(pill, "label", "", Theme::kBody, Theme::kText);
      view.closeButton = &TextButton(
          overlay, "closeButton", Text("ad_close", "Close"), Theme::kRaised, Theme::kText, {1, 1},
          {-Theme::kMargin - 120, -Theme::kMargin - 60 - 144}, {240, 120});
      view.closeButton->gameObject().SetActive(false);
      break;
    }
    case FullscreenAdKind::AppOpen:
      view.closeButton = &TextButton(overlay, "closeButton", Text("ad_continue", "Continue to app"),
                                     Theme::kPrimary, Theme::kOnPrimary, {0.5f, 0},
                                     {0, Theme::kMargin + Theme::kButtonHeight / 2 + 96},
                                     {720, Theme::kButtonHeight});
      break;
  }
  return view;
}

BannerAdView SimulatedAdSurfaces::BuildBanner() const {
  BannerAdView view;
  auto& canvas = engine_.CreateObject("AdBannerCanvas");
  view.canvas = &canvas;
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>().sortOrder = kBannerSortOrder;

  auto& banner = UiObject(canvas, "AdBanner");
  view.banner = &banner;
  Rect(banner).Place({0.5f, 0}, {0, 80}, {Theme::kCanvasWidth, 160});
  view.background = &banner.AddComponent<Image>();
  view.background->raycastTarget = false;

  auto& creative = UiObject(banner, "creative");
  view.creative = &creative;
  Rect(creative).Stretch();
  auto& picture = creative.AddComponent<Image>();
  picture.sprite = CreativePath("ads/banner.png");
  auto& button = creative.AddComponent<Button>();
  button.targetGraphic = &picture;
  button.colors.pressed = Color{1, 1, 1, 1};
  view.creativeButton = &button;
  Badge(creative, {0, 1}, {6, -6}, 40);
  creative.SetActive(false);
  banner.SetActive(false);
  return view;
}

}  // namespace Platform::Desktop
