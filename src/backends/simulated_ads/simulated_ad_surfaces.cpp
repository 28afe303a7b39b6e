#include "backends/simulated_ads/simulated_ad_surfaces.h"

#include <string_view>
#include <utility>

#include "engine/log.h"
#include "platform/app_paths.h"
#include "platform/localization.h"
#include "toolkit/builders.h"

namespace Platform::Desktop {

namespace {

// The test network's own look: its surfaces are drawn by the ad network, not
// by the app, so they carry the network's colours and sizes (canvas units).
// The badge is gold so that every test ad says what it is at a glance.
namespace Look {
constexpr Color kAccent = Color::Hex(0xF2B33D);
constexpr Color kBackground = Color::Hex(0x141821);
constexpr Color kRaised = Color::Hex(0x2A3244);
constexpr Color kText = Color::Hex(0xF4F6FA);
constexpr Color kPrimary = Color::Hex(0x5FBF4A);
constexpr Color kOnPrimary = Color::Hex(0x0E1A0B);
constexpr float kBody = 40;
constexpr float kButton = 44;
constexpr float kButtonHeight = 132;
constexpr float kButtonRadius = 28;
constexpr float kMargin = 48;
constexpr float kCanvasWidth = UiSystem::kReferenceWidth;
constexpr float kCanvasHeight = UiSystem::kReferenceHeight;
}  // namespace Look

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

// The area as a rectangle of a parent the picture's size, anchored at its
// top left.
void PlaceOver(GameObject& object, const CreativeArea& area) {
  Rect(object).Place({0, 1}, {area.x, -area.top}, {area.width, area.height}, {0, 1});
}

// Measured on the pictures tools/contentgen draws (its ads.py).
const CreativeLayout kInterstitial{
    "Pixel Farm Tycoon", {60, 330, 960, 210}, {60, 90, 420, 140}, {260, 1490, 560, 148}, "INSTALL"};
const CreativeLayout kRewarded{
    "Block Racer", {60, 320, 960, 220}, {60, 90, 420, 140}, {260, 1580, 560, 148}, "PLAY NOW"};
const CreativeLayout kAppOpen{
    "Star Miner", {60, 335, 960, 225}, {60, 90, 420, 140}, {260, 1450, 560, 148}, "PLAY FREE"};
const CreativeLayout kBanner{
    "Block Racer", {160, 30, 345, 100}, {20, 20, 120, 120}, {850, 34, 200, 92}, "PLAY"};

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

void AdText::Set(std::string newKey, std::string newFallback, std::vector<std::string> newArgs) {
  key = std::move(newKey);
  fallback = std::move(newFallback);
  args = std::move(newArgs);
  if (isActiveAndEnabled()) Refresh();
}

void AdText::Refresh() {
  auto* label = GetComponent<Label>();
  if (!label) return;
  const auto* localization = services().localization;
  std::string text = localization ? localization->GetLocalizedString("Translations", key) : "";
  if (text.empty() || text == key) text = fallback;
  label->SetText(FormatText(text, args));
}

void AdText::OnEnable() {
  if (auto* localization = services().localization; localization && !subscribedTo_) {
    if (!listener_) listener_ = Bind(this, &AdText::Refresh);
    localization->SelectedLocaleChanged.Add(listener_);
    subscribedTo_ = localization;
  }
  Refresh();
}

void AdText::OnDisable() {
  if (!subscribedTo_) return;
  subscribedTo_->SelectedLocaleChanged.Remove(listener_);
  subscribedTo_ = nullptr;
}

void SimulatedAdSurfaces::Localize(Label& label, std::string key, std::string fallback,
                                   std::vector<std::string> args) {
  auto* text = label.gameObject().GetComponent<AdText>();
  if (!text) text = &label.gameObject().AddComponent<AdText>();
  text->Set(std::move(key), std::move(fallback), std::move(args));
  // Shown at once, also before the object is first enabled.
  text->Refresh();
}

const CreativeLayout& SimulatedAdSurfaces::LayoutOf(FullscreenAdKind kind) {
  switch (kind) {
    case FullscreenAdKind::Rewarded:
      return kRewarded;
    case FullscreenAdKind::AppOpen:
      return kAppOpen;
    case FullscreenAdKind::Interstitial:
      break;
  }
  return kInterstitial;
}

const CreativeLayout& SimulatedAdSurfaces::BannerLayout() {
  return kBanner;
}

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
  Panel(badge, Look::kAccent, height / 4).raycastTarget = false;
  auto& row = badge.AddComponent<HorizontalLayoutGroup>();
  row.controlChildWidth = true;
  row.padding.left = row.padding.right = height / 2;
  auto& fitter = badge.AddComponent<ContentSizeFitter>();
  fitter.horizontalFit = FitMode::PreferredSize;
  fitter.verticalFit = FitMode::Unconstrained;
  auto& label = FillingLabel(badge, "label", "", height / 2, Look::kBackground);
  Localize(label, "ad_test_badge", "Test ad");
  return badge;
}

Button& SimulatedAdSurfaces::TextButton(GameObject& parent, const std::string& name,
                                        const std::string& key, const std::string& fallback,
                                        Color fill, Color textColor, Vector2 anchor,
                                        Vector2 position, Vector2 size) const {
  auto& object = UiObject(parent, name);
  Rect(object).Place(anchor, position, size);
  auto& background = Panel(object, fill, Look::kButtonRadius);
  auto& button = object.AddComponent<Button>();
  button.targetGraphic = &background;
  auto& label = FillingLabel(object, "label", "", Look::kButton, textColor);
  Localize(label, key, fallback);
  label.bestFit = true;
  Rect(label.gameObject()).Stretch(16, 0, 16, 0);
  return button;
}

void SimulatedAdSurfaces::ClickTargets(GameObject& art, const CreativeLayout& layout,
                                       Button*& picture, Button*& cta) const {
  // Clear until pressed; then it darkens the button the picture shows.
  auto& shadeObject = UiObject(art, "ctaPressed");
  PlaceOver(shadeObject, layout.button);
  auto& shade = Panel(shadeObject, Color{0, 0, 0, 0.3f}, layout.button.height / 2);
  shade.raycastTarget = false;
  auto quiet = [&shade](Button& button) {
    button.targetGraphic = &shade;
    button.colors.normal = Color{1, 1, 1, 0};
    button.colors.pressed = Color{1, 1, 1, 1};
    button.colors.hoverLighten = 0;
    button.SetInteractable(true);  // shows the colours at once
  };
  picture = &art.AddComponent<Button>();
  quiet(*picture);
  // An invisible hit area over that button.
  auto& ctaObject = UiObject(art, "cta");
  PlaceOver(ctaObject, layout.button);
  Panel(ctaObject, Color{0, 0, 0, 0});
  cta = &ctaObject.AddComponent<Button>();
  quiet(*cta);
  const std::string ad = layout.name;
  const std::string label = layout.buttonText;
  picture->onClick.AddListener([ad] {
    Log::Info("AD CLICK -> \"" + ad + "\" picture -> the advertised game's store page");
  });
  cta->onClick.AddListener([ad, label] {
    Log::Info("AD CLICK -> \"" + ad + "\" " + label +
              " button -> the advertised game's store page");
  });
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

  // The picture at one pixel a unit, so that its parts lie where its layout
  // says.
  auto& creative = UiObject(overlay, "creative");
  Rect(creative).Place({0.5f, 0.5f}, {0, 0}, {Look::kCanvasWidth, Look::kCanvasHeight});
  view.art = &creative;
  auto& picture = creative.AddComponent<Image>();
  picture.sprite = CreativePath(CreativeOf(kind));
  picture.preserveAspect = true;
  ClickTargets(creative, LayoutOf(kind), view.creative, view.cta);

  // Below the creative's own logo and above its title.
  view.badge = &Badge(creative, {0, 1}, {Look::kMargin, -250}, 64);

  switch (kind) {
    case FullscreenAdKind::Interstitial:
      view.closeButton =
          &TextButton(overlay, "closeButton", "ad_close", "Close", Look::kRaised, Look::kText,
                      {1, 1}, {-Look::kMargin - 120, -Look::kMargin - 60}, {240, 120});
      break;
    case FullscreenAdKind::Rewarded: {
      auto& pill = UiObject(overlay, "countdown");
      Rect(pill).Place({1, 1}, {-Look::kMargin - 210, -Look::kMargin - 60}, {420, 120});
      Panel(pill, Look::kRaised, Look::kButtonRadius).raycastTarget = false;
      view.countdown = &FillingLabel(pill, "label", "", Look::kBody, Look::kText);
      view.closeButton =
          &TextButton(overlay, "closeButton", "ad_close", "Close", Look::kRaised, Look::kText,
                      {1, 1}, {-Look::kMargin - 120, -Look::kMargin - 60 - 144}, {240, 120});
      view.closeButton->gameObject().SetActive(false);
      break;
    }
    case FullscreenAdKind::AppOpen:
      view.closeButton = &TextButton(overlay, "closeButton", "ad_continue", "Continue to app",
                                     Look::kPrimary, Look::kOnPrimary, {0.5f, 0},
                                     {0, Look::kMargin + Look::kButtonHeight / 2 + 96},
                                     {720, Look::kButtonHeight});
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
  Rect(banner).Place({0.5f, 0}, {0, 80}, {Look::kCanvasWidth, 160});
  view.background = &banner.AddComponent<Image>();
  view.background->raycastTarget = false;

  auto& creative = UiObject(banner, "creative");
  view.creative = &creative;
  Rect(creative).Stretch();
  auto& picture = creative.AddComponent<Image>();
  picture.sprite = CreativePath("ads/banner.png");
  ClickTargets(creative, kBanner, view.creativeButton, view.cta);
  // Under the picture's own "TEST AD" tag, clear of its icon, its title and
  // its button in every language.
  view.badge = &Badge(creative, {0, 1}, {560, -115}, 42);
  creative.SetActive(false);
  banner.SetActive(false);
  return view;
}

}  // namespace Platform::Desktop
