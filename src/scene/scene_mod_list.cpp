#include "ads/box_collider_size_fitter.h"
#include "ads/native_ads_manager.h"
#include "ads/native_preloader.h"
#include "engine/injection.h"
#include "navigation/base_screen_controller_with_header.h"
#include "navigation/base_screen_view_with_header.h"
#include "navigation/windows_manager_view.h"
#include "scene/scene_screens.h"
#include "scene/screen_parts.h"
#include "scene/theme.h"
#include "scene/wide_layout.h"
#include "scene/widgets.h"
#include "screens/catalogue_label.h"
#include "screens/image_auto_fit.h"
#include "screens/mod_select_scroll_view_item.h"
#include "toolkit/ui.h"

namespace AddonShelf::Scene {

using namespace Widgets;
using Platform::TextAlign;
using Platform::Vector2;

namespace {

constexpr float kCardHeight = 300;
// On a wide canvas the list is a grid of cards at least this wide: the
// phone column's card, with room for a longer title.
constexpr float kMinCardWidth = 900;

// One entry of the mod list, shown for a mod by BindModCard.
Platform::GameObject& ModCard(Platform::GameObject& content) {
  auto& card = UiObject(content, "ModSelectScrollViewItem");
  card.SetActive(false);
  Rect(card).sizeDelta = {0, kCardHeight};
  auto& item = card.AddComponent<Template_28::UI::Items::ModSelectScrollViewItem>();
  item.showInterChance = 0.35f;

  auto& button = MakeButton(card, "descriptionButton", "", ButtonStyle::Ghost);
  Rect(button.gameObject()).Stretch(0, 12, 0, 12);
  item.descriptionButton = &button;
  auto& face = button.gameObject();

  auto& thumb = Picture(face, "thumbnail", "");
  thumb.preserveAspect = true;
  Rect(thumb.gameObject()).Place({0, 0.5f}, {24 + 180, 0}, {360, 236});
  auto& title = PlainText(face, "title", "", 48, Theme::kText, TextAlign::TopLeft, true);
  title.richText = false;
  title.gameObject().AddComponent<Template_28::UI::Utils::CatalogueLabel>();
  // A long title takes two lines at a smaller size rather than a cut.
  title.bestFit = true;
  Rect(title.gameObject()).Stretch(420, 150, 90, 40);
  auto& summary = PlainText(face, "summary", "", Theme::kCaption, Theme::kTextSecondary);
  summary.richText = false;
  summary.gameObject().AddComponent<Template_28::UI::Utils::CatalogueLabel>();
  summary.ellipsis = true;
  summary.gameObject().AddComponent<EllipsisByDesign>();
  Rect(summary.gameObject()).Stretch(420, 40, 90, 130);
  auto& chevron = Picture(face, "chevron", Asset("ui/arrow_right.png"));
  chevron.color = Theme::kAccent;
  Rect(chevron.gameObject()).Place({1, 0.5f}, {-50, 0}, {56, 56});
  return card;
}

void BindModCard(Platform::GameObject& card, int modId,
                 const Template_28::Core::ModDescription& mod) {
  card.SetName("ModSelectScrollViewItem_" + std::to_string(modId));
  card.GetComponent<Template_28::UI::Items::ModSelectScrollViewItem>()->modId = modId;
  auto* face = card.FindDescendant("descriptionButton");
  auto* thumb = face->FindDescendant("thumbnail");
  thumb->SetActive(!mod.gallery().empty());
  if (!mod.gallery().empty()) {
    thumb->GetComponent<Platform::Image>()->sprite =
        Asset("gallery/" + std::string(mod.gallery().front()));
  }
  const std::pair<const char*, Template_28::Core::TranslatedTextView> texts[] = {
      {"title", mod.title()}, {"summary", mod.summary()}};
  for (const auto& [name, text] : texts) {
    auto* label =
        face->FindDescendant(name)->GetComponent<Template_28::UI::Utils::CatalogueLabel>();
    label->text = text;
    label->Refresh();
  }
}

// The native ad card keeps one height whatever it shows, so that no entry
// below it moves while an ad loads or gives way to the next: the slot is
// that of an ad with every part, the cover lies over the whole of it, and an
// ad without some part closes up its column towards the top.
constexpr float kBodyHeight = 88;  // two lines of the body text
// The band above the parts that holds the "Test ad" badge, clear of the icon
// and the titles however long the badge's word.
constexpr float kBadgeBand = 20 + 56 + 12;
constexpr float kNativeCardHeight = 12 + kBadgeBand + 140 + Theme::kUnit + kBodyHeight +
                                    Theme::kUnit + 398 + Theme::kUnit + 88 + Theme::kUnit + 8 + 12;

Platform::GameObject& NativeAdCard(Platform::GameObject& column, Platform::RectTransform& watched) {
  constexpr float kInset = 36;
  auto& card = UiObject(column, "NativeAdPanel");
  Rect(card).sizeDelta = {0, kNativeCardHeight};
  auto& panel = card.AddComponent<Template_28::Ads::NativeAdsManager>();

  auto& frame = UiObject(card, "frame");
  Rect(frame).Stretch(0, 12, 0, 12);
  Panel(frame, Theme::kSurface, Theme::kCardRadius).raycastTarget = false;
  auto& parts = frame.AddComponent<Platform::VerticalLayoutGroup>();
  parts.padding = {kInset, kInset, kBadgeBand, Theme::kUnit + 8};
  parts.spacing = Theme::kUnit;
  parts.controlChildWidth = false;  // rows stretch, the picture and button keep their widths
  panel.adParts = &frame;
  auto stretchedRow = [](Platform::GameObject& row, float height) {
    auto& element = row.AddComponent<Platform::LayoutElement>();
    element.flexibleWidth = 1;
    element.preferredHeight = height;
    return &element;
  };

  // Icon and titles; without an icon the titles take its room.
  auto& header = UiObject(frame, "header");
  stretchedRow(header, 140);
  auto& headerRow = header.AddComponent<Platform::HorizontalLayoutGroup>();
  headerRow.spacing = 32;
  auto& icon = UiObject(header, "appIcon");
  icon.AddComponent<Platform::LayoutElement>().preferredWidth = 140;
  Rect(icon).sizeDelta = {140, 140};
  panel.appIcon = &icon.AddComponent<Platform::RawImage>();
  auto& titles = UiObject(header, "titles");
  titles.AddComponent<Platform::LayoutElement>().flexibleWidth = 1;
  auto& titleColumn = titles.AddComponent<Platform::VerticalLayoutGroup>();
  titleColumn.padding.top = 16;
  titleColumn.spacing = 8;
  auto& headline = PlainText(titles, "headlines", "", 44, Theme::kText, TextAlign::TopLeft, true);
  // Ad texts come from the network at any length; one line each is the design.
  headline.wrap = false;
  headline.bestFit = true;
  headline.ellipsis = true;
  headline.gameObject().AddComponent<EllipsisByDesign>();
  panel.headlines = &headline;
  auto& store = PlainText(titles, "store", "", Theme::kCaption, Theme::kAccent);
  store.wrap = false;
  store.ellipsis = true;
  store.gameObject().AddComponent<EllipsisByDesign>();
  panel.store = &store;

  // The badge sits in the band above the parts at the right, as wide as its
  // word and growing leftwards.
  auto& badge = UiObject(frame, "badge");
  badge.AddComponent<Platform::LayoutElement>().ignoreLayout = true;
  Rect(badge).Place({1, 1}, {-kInset, -20}, {172, 56}, {1, 1});
  Panel(badge, Theme::kAccent, 16).raycastTarget = false;
  auto& badgeRow = badge.AddComponent<Platform::HorizontalLayoutGroup>();
  badgeRow.controlChildWidth = true;
  badgeRow.padding = {20, 20, 0, 0};
  auto& badgeFit = badge.AddComponent<Platform::ContentSizeFitter>();
  badgeFit.horizontalFit = Platform::FitMode::PreferredSize;
  badgeFit.verticalFit = Platform::FitMode::Unconstrained;
  auto& badgeText =
      Text(badge, "label", "ad_test_badge", 30, Theme::kOnPrimary, TextAlign::Center, true);
  badgeText.wrap = false;
  Rect(badgeText.gameObject()).Stretch();

  auto& bodyText = PlainText(frame, "bodyText", "", 34, Theme::kTextSecondary);
  // At most two lines, so that the card's height does not hang on the ad.
  bodyText.ellipsis = true;
  bodyText.gameObject().AddComponent<EllipsisByDesign>();
  stretchedRow(bodyText.gameObject(), kBodyHeight);
  panel.bodyText = &bodyText;

  auto& big = UiObject(frame, "bigImage");
  big.AddComponent<Platform::LayoutElement>().preferredHeight = 398;
  Rect(big).sizeDelta = {760, 398};
  panel.bigImage = &big.AddComponent<Platform::RawImage>();

  auto& buttonBack = UiObject(frame, "buttonBack");
  buttonBack.AddComponent<Platform::LayoutElement>().preferredHeight = 88;
  Rect(buttonBack).sizeDelta = {600, 88};
  Panel(buttonBack, Theme::kPrimary, Theme::kButtonRadius).raycastTarget = false;
  auto& cta =
      PlainText(buttonBack, "buttonText", "", 40, Theme::kOnPrimary, TextAlign::Center, true);
  cta.wrap = false;
  cta.bestFit = true;
  Rect(cta.gameObject()).Stretch();
  panel.buttonText = &cta;
  panel.buttonBack = &buttonBack;

  // The cover shown until an ad arrives, over the whole card; its hit area
  // is fitted to it after layout, and must not take taps where it slides
  // under the header.
  auto& cover = UiObject(card, "nativeAdGoOver");
  Rect(cover).Stretch(0, 12, 0, 12);
  Panel(cover, Theme::kSurface, Theme::kCardRadius).raycastTarget = false;
  auto& spinner = Picture(cover, "spinner", Asset("ui/spinner.png"));
  spinner.color = Theme::kTextSecondary;
  Rect(spinner.gameObject()).Place({0.5f, 0.5f}, {0, 34}, {96, 96});
  spinner.gameObject().AddComponent<Template_28::Ads::NativePreloader>().loadingCircle =
      &Rect(spinner.gameObject());
  auto& sponsored = Text(cover, "label", "ad_sponsored", Theme::kCaption, Theme::kTextSecondary,
                         TextAlign::Center);
  Rect(sponsored.gameObject()).Place({0.5f, 0.5f}, {0, -74}, {600, 50});
  cover.AddComponent<Platform::BoxCollider>();
  cover.AddComponent<Template_28::Ads::BoxColliderSizeFitter>();
  panel.nativeAdGoOver = &cover;
  panel.transformsToCheck = {&watched};
  return card;
}

}  // namespace

// The list keeps objects only for the entries in view and hands them over as
// it scrolls, so a catalogue of any size costs what a screenful does; each
// entry shown is named after and bound to its mod.
std::function<void()> BuildModList(Platform::GameObject& pages,
                                   const Template_28::Core::Catalogue& catalogue,
                                   Template_28::Core::WindowsManagerView& wm,
                                   Platform::Injector& injector, bool later) {
  auto s = MakeScreenObject<Template_28::Core::BaseScreenViewWithHeader,
                            Template_28::Core::BaseScreenControllerWithHeader>(
      pages, "ModSelectionScreen", true, true);
  auto& body = ScreenBody(*s.object);
  auto list = MakeVerticalScroll(body, "scrollView");
  Rect(list.scroll->gameObject()).Stretch(0, kBannerSpace, 0, Theme::kHeaderHeight);
  // Entries are placed by the column, not by a layout group.
  list.layout->SetEnabled(false);
  list.fitter->SetEnabled(false);
  auto& column = list.content->AddComponent<Platform::RecyclingColumn>();
  column.scroll = list.scroll;
  column.padding = {Theme::kMargin, Theme::kMargin, Theme::kUnit, Theme::kUnit};
  column.spacing = Theme::kUnit;
  column.rowHeight = kCardHeight;
  column.minColumnWidth = kMinCardWidth;
  column.fixedMaxWidth = kReadableWidth;
  const auto& mods = catalogue.descriptions.data;
  column.makeRow = [&injector](Platform::GameObject& content) -> Platform::GameObject& {
    auto& card = ModCard(content);
    injector.InjectInto(card);
    return card;
  };
  column.bindRow = [&mods](Platform::GameObject& card, int index) {
    BindModCard(card, index, mods[static_cast<std::size_t>(index)]);
  };
  auto header = MakeHeader(body, "mods_title", true, "ui/back.png");
  s.view->closeButton = header.closeButton;
  wm.modSelectionScreemController = s.controller;
  // The native ad card sits after the third mod; with the catalogue still to
  // come it is made now and goes if there are not that many.
  Platform::GameObject* adCard =
      later || mods.size() > 2 ? &NativeAdCard(*list.content, Rect(*header.bar)) : nullptr;
  return [&column, &mods, adCard] {
    column.count = static_cast<int>(mods.size());
    if (adCard && mods.size() > 2) {
      column.AddFixed(*adCard, 3);
    } else if (adCard) {
      adCard->engine().Destroy(*adCard);
    }
  };
}

}  // namespace AddonShelf::Scene
