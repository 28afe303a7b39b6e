#include "ads/box_collider_size_fitter.h"
#include "ads/native_ads_manager.h"
#include "ads/native_preloader.h"
#include "ads/watch_ad_screen_controller.h"
#include "ads/watch_ad_screen_view.h"
#include "install/install_result_screen_view.h"
#include "install/install_screen_controller.h"
#include "install/install_screen_result_controller.h"
#include "install/install_screen_view.h"
#include "navigation/base_screen_controller_with_header.h"
#include "navigation/base_screen_view_with_header.h"
#include "navigation/windows_manager_view.h"
#include "platform/engine/injection.h"
#include "platform/toolkit/ui.h"
#include "scene/scene_screens.h"
#include "scene/screen_parts.h"
#include "scene/theme.h"
#include "scene/widgets.h"
#include "screens/app_description_screen_controller.h"
#include "screens/app_description_screen_view.h"
#include "screens/catalogue_label.h"
#include "screens/image_auto_fit.h"
#include "screens/mod_select_scroll_view_item.h"
#include "screens/versions_popup_controller.h"
#include "screens/versions_popup_view.h"

namespace AddonShelf::Scene {

using namespace Widgets;
using Platform::TextAlign;
using Platform::Vector2;

namespace {

constexpr float kCardHeight = 300;
// Gallery box on the description screen; pictures are fitted into it.
constexpr float kGalleryWidth = 840;
constexpr float kGalleryHeight = 500;

Platform::Image& Picture(Platform::GameObject& parent, const std::string& name,
                         const std::string& path) {
  auto& object = UiObject(parent, name);
  auto& image = object.AddComponent<Platform::Image>();
  image.sprite = path;
  image.raycastTarget = false;
  return image;
}

// Catalogue texts are plain text, shown in the selected language.
void FollowLanguage(Platform::Label& label, const Template_28::Core::TranslatedText& text) {
  label.richText = false;
  label.gameObject().AddComponent<Template_28::UI::Utils::CatalogueLabel>().text = &text;
}

Platform::Label& CatalogueText(Platform::GameObject& parent, const std::string& name,
                               const Template_28::Core::TranslatedText& text, float size,
                               Platform::Color color, TextAlign align = TextAlign::TopLeft,
                               bool bold = false) {
  auto& label = PlainText(parent, name, text.In(Template_28::Core::TranslatedText::kFallbackCode),
                          size, color, align, bold);
  FollowLanguage(label, text);
  return label;
}

// Fixed-height child of a layout column.
Platform::GameObject& Row(Platform::GameObject& column, const std::string& name, float height) {
  auto& row = UiObject(column, name);
  auto& element = row.AddComponent<Platform::LayoutElement>();
  element.preferredHeight = height;
  Rect(row).sizeDelta = {0, height};
  return row;
}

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
    thumb->GetComponent<Platform::Image>()->sprite = Asset("gallery/" + mod.gallery().front());
  }
  const std::pair<const char*, const Template_28::Core::TranslatedText*> texts[] = {
      {"title", &mod.title()}, {"summary", &mod.summary()}};
  for (const auto& [name, text] : texts) {
    auto* label =
        face->FindDescendant(name)->GetComponent<Template_28::UI::Utils::CatalogueLabel>();
    label->text = text;
    label->Refresh();
  }
}

// The native ad card takes the height of what it shows: the parts the ad
// has, laid out in a column that closes up around a missing one, or while no
// ad is on show a compact cover about one list entry high.
Platform::GameObject& NativeAdCard(Platform::GameObject& column, Platform::RectTransform& watched) {
  constexpr float kInset = 36;
  auto& card = UiObject(column, "NativeAdPanel");
  Rect(card).sizeDelta = {0, kCardHeight};
  auto& cardColumn = card.AddComponent<Platform::VerticalLayoutGroup>();
  cardColumn.padding = {0, 0, 12, 12};
  cardColumn.controlChildHeight = true;
  card.AddComponent<Platform::ContentSizeFitter>();
  auto& panel = card.AddComponent<Template_28::Ads::NativeAdsManager>();

  auto& frame = UiObject(card, "frame");
  Panel(frame, Theme::kSurface, Theme::kCardRadius).raycastTarget = false;
  auto& parts = frame.AddComponent<Platform::VerticalLayoutGroup>();
  parts.padding = {kInset, kInset, Theme::kUnit, Theme::kUnit + 8};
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

  // The badge ends the row, as wide as its word; the titles take what is left.
  auto& badgeSlot = UiObject(header, "badgeSlot");
  auto& slotRow = badgeSlot.AddComponent<Platform::HorizontalLayoutGroup>();
  slotRow.controlChildWidth = true;
  slotRow.controlChildHeight = false;
  slotRow.childAlignment = TextAlign::TopRight;
  auto& slotFit = badgeSlot.AddComponent<Platform::ContentSizeFitter>();
  slotFit.horizontalFit = Platform::FitMode::PreferredSize;
  slotFit.verticalFit = Platform::FitMode::Unconstrained;
  auto& badge = UiObject(badgeSlot, "badge");
  Rect(badge).sizeDelta = {172, 56};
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

  auto& bodyText = PlainText(frame, "bodyText", "", 34, Theme::kTextSecondary);
  stretchedRow(bodyText.gameObject(), -1);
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

  // The cover shown until an ad arrives; its hit area is fitted to it after
  // layout, and must not take taps where it slides under the header.
  auto& cover = UiObject(card, "nativeAdGoOver");
  cover.AddComponent<Platform::LayoutElement>().preferredHeight = kCardHeight - 24;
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
// entry shown is named after and bound to its mod. The native ad card sits
// after the third mod.
void BuildModList(Platform::GameObject& pages, const Template_28::Core::Catalogue& catalogue,
                  Template_28::Core::WindowsManagerView& wm, Platform::Injector& injector) {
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
  const auto& mods = catalogue.descriptions.data;
  column.count = static_cast<int>(mods.size());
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
  if (mods.size() > 2) column.AddFixed(NativeAdCard(*list.content, Rect(*header.bar)), 3);
  wm.modSelectionScreemController = s.controller;
}

namespace {

using DescriptionView = Template_28::UI::AppDescription::AppDescriptionScreenView;

// Everything a description screen shows, under its screen object.
void BuildDescriptionBody(Platform::GameObject& screen, DescriptionView& view,
                          const Template_28::Core::ModDescription& mod,
                          const Template_28::Core::ModImagesSO& gallery) {
  auto& body = ScreenBody(screen);
  const float installTop = kBannerSpace + Theme::kUnit + 156;
  auto scroll = MakeVerticalScroll(body, "contentScroll");
  Rect(scroll.scroll->gameObject()).Stretch(0, installTop + Theme::kUnit, 0, Theme::kHeaderHeight);
  scroll.layout->padding = {Theme::kMargin, Theme::kMargin, Theme::kMargin, Theme::kMargin};
  scroll.layout->spacing = Theme::kUnit + 8;
  view.contentScroll = scroll.scroll;
  view.contentSizeFitter = scroll.fitter;

  // Gallery: the picture fitted into its box, arrows on its sides.
  // Room under the picture for its place in the gallery.
  auto& galleryRow = Row(*scroll.content, "gallery", kGalleryHeight + 100);
  // The box takes the pointer so a swipe across it steps the pictures.
  Panel(galleryRow, Theme::kSurface, Theme::kCardRadius).raycastTarget = true;
  view.swipeArea = &galleryRow.AddComponent<Platform::SwipeArea>();
  auto& picture = Picture(galleryRow, "currImage",
                          gallery.Count() > 0 ? gallery.GetByID(0).path : std::string());
  Rect(picture.gameObject()).Place({0.5f, 0.5f}, {0, 30}, {kGalleryWidth, kGalleryHeight});
  auto& fit = picture.gameObject().AddComponent<Template_28::UI::Utils::ImageAutoFit>();
  fit.neededWidth = kGalleryWidth;
  fit.neededHeight = kGalleryHeight;
  view.currImage = &picture;
  auto& prev =
      MakeButton(galleryRow, "prevButton", "", ButtonStyle::Secondary, "ui/arrow_left.png");
  Rect(prev.gameObject()).Place({0, 0.5f}, {70, 30}, {104, 104});
  auto& next =
      MakeButton(galleryRow, "nextButton", "", ButtonStyle::Secondary, "ui/arrow_right.png");
  Rect(next.gameObject()).Place({1, 0.5f}, {-70, 30}, {104, 104});
  view.prevButton = &prev;
  view.nextButton = &next;
  // The picture's place in the gallery, on a pill at the foot of the box.
  auto& pill = UiObject(galleryRow, "galleryPosition");
  Rect(pill).Place({0.5f, 0}, {0, 44}, {152, 56});
  Panel(pill, Theme::kRaised, 28).raycastTarget = false;
  auto& position = PlainText(pill, "positionText", "1 / 1", Theme::kCaption, Theme::kText,
                             TextAlign::Center, true);
  position.raycastTarget = false;
  position.wrap = false;
  position.bestFit = true;
  Rect(position.gameObject()).Stretch(12, 0, 12, 0);
  view.positionLabel = &position;

  CatalogueText(*scroll.content, "title", mod.title(), Theme::kTitle, Theme::kText,
                TextAlign::TopLeft, true);
  CatalogueText(*scroll.content, "summary", mod.summary(), Theme::kBody, Theme::kAccent);
  // Versions come before the long text, so they are in reach without
  // scrolling.
  auto& versionsRow = Row(*scroll.content, "versionsRow", Theme::kButtonHeight);
  auto& versions = MakeButton(versionsRow, "versionsButton", "descr_versions",
                              ButtonStyle::Secondary, "ui/info.png");
  Rect(versions.gameObject()).Stretch();
  view.versionsButton = &versions;
  auto& description = CatalogueText(*scroll.content, "description", mod.description(), Theme::kBody,
                                    Theme::kTextSecondary);
  description.lineSpacing = 1.3f;

  auto& install =
      MakeButton(body, "installButton", "descr_install", ButtonStyle::Primary, "ui/download.png");
  Rect(install.gameObject())
      .Place({0.5f, 0}, {0, kBannerSpace + Theme::kUnit + 78}, {Theme::kContentWidth, 156});
  view.installButton = &install;

  auto header = MakeHeader(body, "", true, "ui/back.png");
  header.title->gameObject().GetComponent<Platform::LocalizedText>()->SetEnabled(false);
  FollowLanguage(*header.title, mod.title());
  view.closeButton = header.closeButton;
}

}  // namespace

// A screen per mod would make the scene grow with the catalogue, so each is an
// object with its page, view and controller, awake from the start, whose
// content is built the first time it is shown. Building it goes through what
// the scene load and its first frame do to a page that hides itself after
// starting: wake, enable, start, hide. Then the show goes on as it would for
// a screen built with the scene.
void BuildDescriptionScreens(Platform::GameObject& pages,
                             const Template_28::Core::Catalogue& catalogue,
                             Template_28::Core::WindowsManagerView& wm,
                             Platform::Injector& injector) {
  const auto& mods = catalogue.descriptions.data;
  wm.appDescriptionScreens.reserve(mods.size());
  for (std::size_t i = 0; i < mods.size(); ++i) {
    auto s = MakeScreenObject<DescriptionView,
                              Template_28::UI::AppDescription::AppDescriptionScreenController>(
        pages, "AppDescriptionScreen_" + std::to_string(i), true, true);
    s.view->modId = static_cast<int>(i);
    s.view->imagesData = &catalogue.galleries[i];
    s.object->SetActive(false);
    DescriptionView* view = s.view;
    const auto* mod = &mods[i];
    const auto* gallery = &catalogue.galleries[i];
    s.object->OnFirstActivation([view, mod, gallery, &injector](Platform::GameObject& screen) {
      BuildDescriptionBody(screen, *view, *mod, *gallery);
      injector.InjectInto(screen);
      Platform::Engine& engine = screen.engine();
      engine.WakeSubtree(screen);
      screen.SetActive(true);
      engine.StartNow(screen);
      screen.SetActive(false);
    });
    wm.appDescriptionScreens.push_back(s.controller);
  }
}

void BuildVersionsPopup(Platform::GameObject& pages, Template_28::Core::WindowsManagerView& wm) {
  auto s = MakeScreenObject<Template_28::UI::Versions::VersionsPopupView,
                            Template_28::UI::Versions::VersionsPopupController>(
      pages, "VersionsPopup", true, true);
  auto& body = ScreenBody(*s.object);
  auto header = MakeHeader(body, "versions_title");
  s.view->closeButton = header.closeButton;
  auto& card = UiObject(body, "card");
  Rect(card).Place({0.5f, 1}, {0, -Theme::kHeaderHeight - Theme::kMargin - 300},
                   {Theme::kContentWidth, 600});
  Panel(card, Theme::kSurface, Theme::kCardRadius).raycastTarget = false;
  auto& icon = Picture(card, "icon", Asset("ui/star.png"));
  icon.color = Theme::kAccent;
  Rect(icon.gameObject()).Place({0.5f, 1}, {0, -110}, {112, 112});
  auto& text = PlainText(card, "versionsText", "", 44, Theme::kText, TextAlign::Top);
  text.lineSpacing = 1.4f;
  Rect(text.gameObject()).Stretch(Theme::kMargin, Theme::kMargin, Theme::kMargin, 210);
  s.view->versionsText = &text;
  wm.versionsPopupController = s.controller;
}

void BuildWatchAdPopup(Platform::GameObject& pages, Template_28::Core::WindowsManagerView& wm) {
  auto s = MakeScreenObject<Template_28::Ads::WatchAdScreenView,
                            Template_28::Ads::WatchAdScreenController>(pages, "WatchAdScreen", true,
                                                                       false);
  Panel(*s.object, Theme::kBackground);
  // A column as tall as its texts: a longer title or body pushes the buttons
  // down instead of running under them.
  auto& card = PopupCard(*s.object, 940, 860);
  auto& column = card.AddComponent<Platform::VerticalLayoutGroup>();
  column.controlChildWidth = false;
  column.childAlignment = TextAlign::Top;
  column.padding = {40, 40, 62, 60};
  column.spacing = 28;
  card.AddComponent<Platform::ContentSizeFitter>().verticalFit = Platform::FitMode::PreferredSize;
  auto& badge = UiObject(card, "playBadge");
  Rect(badge).Place({0.5f, 1}, {0, -150}, {176, 176});
  Panel(badge, Theme::kAccent, 88).raycastTarget = false;
  auto& play = Picture(badge, "icon", Asset("ui/play.png"));
  play.color = Theme::kOnPrimary;
  Rect(play.gameObject()).Place({0.5f, 0.5f}, {8, 0}, {96, 96});
  auto& title =
      Text(card, "title", "watch_ad_title", Theme::kHeader, Theme::kText, TextAlign::Center, true);
  Rect(title.gameObject()).Place({0.5f, 1}, {0, -310}, {860, 80});
  auto& text =
      Text(card, "text", "watch_ad_text", Theme::kBody, Theme::kTextSecondary, TextAlign::Top);
  text.alignment = TextAlign::Top;
  text.lineSpacing = 1.3f;
  Rect(text.gameObject()).Place({0.5f, 1}, {0, -440}, {820, 160});
  // Twice the column's spacing between the body and the choice it leads to.
  auto& gap = UiObject(card, "bodyGap");
  gap.AddComponent<Platform::LayoutElement>().preferredHeight = 0;
  auto& yes = MakeButton(card, "yesButton", "watch_ad_yes", ButtonStyle::Primary, "ui/play.png");
  Rect(yes.gameObject()).Place({0.5f, 0}, {0, 60 + 132 + 24 + 66}, {760, 132});
  yes.gameObject().AddComponent<Platform::LayoutElement>().preferredHeight = 132;
  auto& no = MakeButton(card, "noButton", "watch_ad_no", ButtonStyle::Ghost);
  Rect(no.gameObject()).Place({0.5f, 0}, {0, 60 + 60}, {760, 120});
  no.gameObject().AddComponent<Platform::LayoutElement>().preferredHeight = 120;
  s.view->yesButton = &yes;
  s.view->noButton = &no;
  wm.watchAdScreenController = s.controller;
}

namespace {

// The install screens' top bar: back at the left, rate-us at the right.
void InstallBar(Platform::GameObject& body, const std::string& titleKey, Platform::Button*& back,
                Platform::Button*& rate) {
  auto header = MakeHeader(body, titleKey, false);
  back = &MakeButton(*header.bar, "backButton", "", ButtonStyle::Icon, "ui/back.png");
  Rect(back->gameObject()).Place({0, 0.5f}, {Theme::kMargin + 60, 0}, {120, 120});
  rate = &MakeButton(*header.bar, "rateUsButton", "", ButtonStyle::Icon, "ui/star.png");
  Rect(rate->gameObject()).Place({1, 0.5f}, {-Theme::kMargin - 60, 0}, {120, 120});
  if (auto* icon = rate->gameObject().FindDescendant("icon")) {
    icon->GetComponent<Platform::Image>()->color = Theme::kAccent;
  }
}

// A card with an icon, a title and a hint, holding a button at its bottom.
// It is as tall as its texts: a longer hint makes the card taller instead of
// running under the button.
Platform::Button& OptionCard(Platform::GameObject& column, const std::string& name,
                             const std::string& icon, const std::string& titleKey,
                             const std::string& hintKey, const std::string& buttonName,
                             ButtonStyle style) {
  auto& card = UiObject(column, name);
  Panel(card, Theme::kSurface, Theme::kCardRadius).raycastTarget = false;
  auto& layout = card.AddComponent<Platform::VerticalLayoutGroup>();
  layout.padding = {48, 48, 48, 48};
  layout.spacing = Theme::kUnit + 8;
  card.AddComponent<Platform::ContentSizeFitter>().verticalFit = Platform::FitMode::PreferredSize;
  auto& head = Row(card, "head", 96);
  auto& image = Picture(head, "icon", Asset(icon));
  image.color = style == ButtonStyle::Primary ? Theme::kPrimary : Theme::kAccent;
  Rect(image.gameObject()).Place({0, 0.5f}, {48, 0}, {96, 96});
  auto& title =
      Text(head, "title", titleKey, Theme::kHeader - 4, Theme::kText, TextAlign::Left, true);
  Rect(title.gameObject()).Stretch(132, 0, 0, 0);
  title.wrap = false;
  title.bestFit = true;
  auto& hint = Text(card, "hint", hintKey, Theme::kBody - 4, Theme::kTextSecondary);
  hint.lineSpacing = 1.25f;
  auto& buttonRow = Row(card, "buttonRow", 132);
  auto& button = MakeButton(buttonRow, buttonName, titleKey, style,
                            style == ButtonStyle::Primary ? "ui/play.png" : "ui/download.png");
  Rect(button.gameObject()).Stretch();
  return button;
}

}  // namespace

void BuildInstallScreens(Platform::GameObject& pages, Template_28::Core::WindowsManagerView& wm) {
  {
    auto s = MakeScreenObject<Template_28::UI::Install::InstallScreenView,
                              Template_28::UI::Install::InstallScreenController>(
        pages, "InstallScreen", true, true);
    auto& body = ScreenBody(*s.object);
    InstallBar(body, "install_title", s.view->backButton, s.view->rateUsButton);
    s.view->mainPage = &body;
    auto& cards = UiObject(body, "cards");
    auto& cardsRect = Rect(cards);
    cardsRect.anchorMin = {0, 1};
    cardsRect.anchorMax = {1, 1};
    cardsRect.pivot = {0.5f, 1};
    cardsRect.anchoredPosition = {0, -Theme::kHeaderHeight - Theme::kMargin};
    cardsRect.sizeDelta = {-2 * Theme::kMargin, 0};
    auto& stack = cards.AddComponent<Platform::VerticalLayoutGroup>();
    stack.spacing = Theme::kUnit + 8;
    cards.AddComponent<Platform::ContentSizeFitter>().verticalFit =
        Platform::FitMode::PreferredSize;
    s.view->installModButton =
        &OptionCard(cards, "autoCard", "ui/play.png", "install_auto", "install_auto_hint",
                    "installModButton", ButtonStyle::Primary);
    s.view->installModManuallyButton =
        &OptionCard(cards, "manualCard", "ui/download.png", "install_manual", "install_manual_hint",
                    "installModManuallyButton", ButtonStyle::Secondary);
    auto& policy =
        MakeButton(body, "policyButton", "install_policy", ButtonStyle::Ghost, "ui/shield.png");
    Rect(policy.gameObject()).Place({0.5f, 0}, {0, kBannerSpace + Theme::kUnit + 60}, {840, 120});
    s.view->policyButton = &policy;
    wm.installModScreenController = s.controller;
  }
  {
    auto s = MakeScreenObject<Template_28::UI::Install::InstallResultScreenView,
                              Template_28::UI::Install::InstallScreenResultController>(
        pages, "InstallScreenResult", true, true);
    auto& body = ScreenBody(*s.object);
    InstallBar(body, "install_title", s.view->backButton, s.view->rateUsButton);
    auto& badge = UiObject(body, "badge");
    Rect(badge).Place({0.5f, 0.5f}, {0, 420}, {240, 240});
    Panel(badge, Theme::kPrimary, 120).raycastTarget = false;
    auto& icon = Picture(badge, "icon", Asset("ui/download.png"));
    icon.color = Theme::kOnPrimary;
    Rect(icon.gameObject()).Place({0.5f, 0.5f}, {0, 0}, {130, 130});
    auto& title =
        Text(body, "title", "result_title", Theme::kTitle, Theme::kText, TextAlign::Center, true);
    Rect(title.gameObject()).Place({0.5f, 0.5f}, {0, 200}, {960, 90});
    auto& text =
        Text(body, "text", "result_text", Theme::kBody, Theme::kTextSecondary, TextAlign::Top);
    text.alignment = TextAlign::Top;
    text.lineSpacing = 1.3f;
    s.view->resultText = text.gameObject().GetComponent<Platform::LocalizedText>();
    // Room for a saved file's name and a long folder path.
    Rect(text.gameObject()).Place({0.5f, 0.5f}, {0, -20}, {880, 320});
    auto& back = MakeButton(body, "backToModsButton", "result_back_to_mods", ButtonStyle::Primary,
                            "ui/back.png");
    Rect(back.gameObject()).Place({0.5f, 0.5f}, {0, -320}, {840, 156});
    s.view->backToModsButton = &back;
    wm.installModResultScreenController = s.controller;
  }
}

}  // namespace AddonShelf::Scene
