#include "ads/box_collider_size_fitter.h"
#include "catalogue/catalogue_loader.h"
#include "engine/injection.h"
#include "navigation/base_screen_controller_with_header.h"
#include "navigation/base_screen_view_with_header.h"
#include "navigation/windows_manager_view.h"
#include "scene/scene_screens.h"
#include "scene/screen_parts.h"
#include "scene/theme.h"
#include "scene/wide_layout.h"
#include "scene/widgets.h"
#include "screens/app_description_screen_controller.h"
#include "screens/app_description_screen_view.h"
#include "screens/catalogue_label.h"
#include "screens/image_auto_fit.h"
#include "screens/versions_popup_controller.h"
#include "screens/versions_popup_view.h"
#include "screens/watch_ad_screen_controller.h"
#include "screens/watch_ad_screen_view.h"
#include "toolkit/ui.h"

namespace AddonShelf::Scene {

using namespace Widgets;
using Platform::TextAlign;
using Platform::Vector2;

namespace {

// Gallery box on the description screen; pictures are fitted into it.
constexpr float kGalleryWidth = 840;
constexpr float kGalleryHeight = 500;

using DescriptionView = Template_28::UI::AppDescription::AppDescriptionScreenView;

// What a screen shows that the catalogue does not hold, made for it and held
// as long as the screen is: the description text (the catalogue keeps long
// texts in its file) and the gallery's pictures.
class HeldDescription : public Platform::Component {
 public:
  Template_28::Core::TranslatedText text;
  Template_28::Core::ModImagesSO gallery;
};

// Of a wide canvas's content, the share the gallery takes beside the text.
constexpr float kGalleryShare = 0.45f;
// The widest the gallery and the text together get.
constexpr float kWideContentWidth = 3000;

// On a phone column the gallery heads the scrolling text; on a wide canvas
// it stands beside it, on the left, and the text scrolls on the right.
void ArrangeForWidth(Platform::GameObject& body, Platform::ScrollRect& scroll,
                     Platform::GameObject& column, Platform::GameObject& galleryRow, float bottom) {
  auto& aside = UiObject(body, "aside");
  aside.SetActive(false);
  struct Placement {
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  };
  const Platform::RectTransform& built = Rect(galleryRow);
  const Placement inColumn{built.anchorMin, built.anchorMax, built.pivot, built.anchoredPosition,
                           built.sizeDelta};
  auto* scrollRect = &Rect(scroll.gameObject());
  auto* asideRect = &Rect(aside);
  auto* row = &galleryRow;
  auto* content = &column;
  auto* asideObject = &aside;
  body.AddComponent<WideLayout>().apply = [=](float width) {
    auto& side = *asideObject;
    const bool wide = IsWide(width);
    if (!wide) {
      side.SetActive(false);
      if (row->parent() != content) {
        row->SetParent(*content);
        row->SetSiblingIndex(0);
        auto& rect = Rect(*row);
        rect.anchorMin = inColumn.anchorMin;
        rect.anchorMax = inColumn.anchorMax;
        rect.pivot = inColumn.pivot;
        rect.anchoredPosition = inColumn.anchoredPosition;
        rect.sizeDelta = inColumn.sizeDelta;
      }
      scrollRect->Stretch(0, bottom, 0, Theme::kHeaderHeight);
      return;
    }
    const float inset = CentredInset(width, kWideContentWidth);
    const float inner = width - 2 * inset;
    const float galleryWidth = inner * kGalleryShare;
    asideRect->Stretch(inset, bottom + Theme::kMargin, width - inset - galleryWidth,
                       Theme::kHeaderHeight + Theme::kMargin);
    side.SetActive(true);
    if (row->parent() != &side) row->SetParent(side);
    auto& rect = Rect(*row);
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
    rect.anchoredPosition = {0, 0};
    rect.sizeDelta = {0, inColumn.sizeDelta.y};
    // The text column starts a margin right of the gallery; its own padding
    // gives the margin on its left.
    scrollRect->Stretch(inset + galleryWidth, bottom, inset - Theme::kMargin, Theme::kHeaderHeight);
  };
}

// Everything a description screen shows, under its screen object.
void BuildDescriptionBody(Platform::GameObject& screen, DescriptionView& view,
                          const Template_28::Core::ModDescription& mod,
                          const Template_28::Core::TranslatedText& descriptionText,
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
  auto& description = CatalogueText(*scroll.content, "description", descriptionText, Theme::kBody,
                                    Theme::kTextSecondary);
  description.lineSpacing = 1.3f;

  ArrangeForWidth(body, *scroll.scroll, *scroll.content, galleryRow, installTop + Theme::kUnit);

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

// The description screens are built when first shown (and only a few kept,
// see DescriptionScreens) under one object at their place in the draw order.
// Building one goes through what the scene load and its first frame do to a
// page that hides itself after starting: wake, enable, start, hide. Then the
// show goes on as it would for a screen built with the scene.
std::function<void()> BuildDescriptionScreens(Platform::GameObject& pages,
                                              const Template_28::Core::Catalogue& catalogue,
                                              Template_28::Core::WindowsManagerView& wm,
                                              Platform::Injector& injector) {
  auto& holder = UiObject(pages, "AppDescriptionScreens");
  Rect(holder).Stretch();
  auto build = [&holder, &catalogue,
                &injector](int id) -> Template_28::Core::BaseScreenController* {
    const auto index = static_cast<std::size_t>(id);
    auto s = MakeScreenObject<DescriptionView,
                              Template_28::UI::AppDescription::AppDescriptionScreenController>(
        holder, "AppDescriptionScreen_" + std::to_string(id), true, true);
    Platform::GameObject& screen = *s.object;
    screen.SetActive(false);
    const auto& mod = catalogue.descriptions.data[index];
    auto& held = screen.AddComponent<HeldDescription>();
    held.text = Template_28::Core::DescriptionOf(catalogue.descriptions, mod);
    held.gallery = Template_28::Core::GalleryOf(catalogue, id);
    s.view->modId = id;
    s.view->imagesData = &held.gallery;
    BuildDescriptionBody(screen, *s.view, mod, held.text, held.gallery);
    injector.InjectInto(screen);
    Platform::Engine& engine = screen.engine();
    engine.WakeSubtree(screen);
    screen.SetActive(true);
    engine.StartNow(screen);
    screen.SetActive(false);
    return s.controller;
  };
  return [&wm, &catalogue, build] {
    wm.appDescriptionScreens.BuildOnDemand(static_cast<int>(catalogue.descriptions.data.size()),
                                           build);
  };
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

}  // namespace AddonShelf::Scene
