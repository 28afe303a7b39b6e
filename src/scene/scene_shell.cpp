#include "ads/native_preloader.h"
#include "navigation/base_screen_controller.h"
#include "navigation/base_screen_view.h"
#include "navigation/windows_manager_view.h"
#include "platform/localization.h"
#include "scene/scene_screens.h"
#include "scene/screen_parts.h"
#include "scene/theme.h"
#include "scene/wide_layout.h"
#include "scene/widgets.h"
#include "screens/help_screen_controller.h"
#include "screens/help_screen_view.h"
#include "screens/loading_screen_controller.h"
#include "screens/loading_screen_view.h"
#include "screens/main_menu_controller.h"
#include "screens/main_menu_view.h"
#include "screens/privacy_screen_controller.h"
#include "screens/privacy_screen_view.h"
#include "screens/settings_page_controller.h"
#include "screens/settings_page_view.h"
#include "screens/universal_message_controller.h"
#include "screens/universal_message_view.h"
#include "toolkit/ui.h"
#include "ui/color_effect.h"
#include "ui/link_in_text.h"

namespace AddonShelf::Scene {

using namespace Widgets;
using Platform::TextAlign;
using Platform::Vector2;

namespace {

// The app's mark: logo, name and tagline, centred at y (canvas units from the
// centre).
void Brand(Platform::GameObject& parent, float y, float logoSize) {
  auto& logo = UiObject(parent, "logo");
  auto& image = logo.AddComponent<Platform::Image>();
  image.sprite = Asset("ui/logo.png");
  image.preserveAspect = true;
  image.raycastTarget = false;
  Rect(logo).Place({0.5f, 0.5f}, {0, y + logoSize / 2 + 40}, {logoSize, logoSize});
  auto& name = Text(parent, "appName", "app_name", 88, Theme::kText, TextAlign::Center, true);
  name.wrap = false;
  Rect(name.gameObject()).Place({0.5f, 0.5f}, {0, y - 30}, {960, 110});
  auto& tagline = Text(parent, "tagline", "menu_subtitle", Theme::kBody, Theme::kTextSecondary,
                       TextAlign::Center);
  Rect(tagline.gameObject()).Place({0.5f, 0.5f}, {0, y - 110}, {960, 60});
}

Platform::GameObject& Spinner(Platform::GameObject& parent, Vector2 position, float size) {
  auto& spinner = UiObject(parent, "spinner");
  auto& image = spinner.AddComponent<Platform::Image>();
  image.sprite = Asset("ui/spinner.png");
  image.color = Theme::kPrimary;
  image.raycastTarget = false;
  Rect(spinner).Place({0.5f, 0.5f}, position, {size, size});
  auto& preloader = spinner.AddComponent<Template_28::Ads::NativePreloader>();
  preloader.loadingCircle = &Rect(spinner);
  return spinner;
}

// A scrolling page of rich text under the header, with room for a button
// below it when buttonSpace is set.
Widgets::VerticalScroll TextPage(Platform::GameObject& body, const std::string& name,
                                 const std::string& key, float bottom, Platform::Label** labelOut) {
  auto scroll = MakeVerticalScroll(body, name);
  Rect(scroll.scroll->gameObject()).Stretch(0, bottom, 0, Theme::kHeaderHeight);
  scroll.layout->padding = {Theme::kMargin, Theme::kMargin, Theme::kMargin, Theme::kMargin};
  auto& label = Text(*scroll.content, "text", key, Theme::kBody, Theme::kText);
  label.lineSpacing = 1.3f;
  // On a wide canvas the text keeps a readable column in the middle; the
  // whole width still scrolls it.
  auto* layout = scroll.layout;
  scroll.scroll->gameObject().AddComponent<WideLayout>().apply = [layout](float width) {
    layout->padding.left = layout->padding.right = CentredInset(width, kReadableWidth);
  };
  if (labelOut) *labelOut = &label;
  return scroll;
}

}  // namespace

void BuildMainMenu(Platform::GameObject& pages, Template_28::Core::WindowsManagerView& wm) {
  auto s = MakeScreenObject<Template_28::UI::MainMenu::MainMenuView,
                            Template_28::UI::MainMenu::MainMenuController>(pages, "MainMenu", false,
                                                                           true);
  auto& body = ScreenBody(*s.object);
  Brand(body, 470, 300);

  struct Entry {
    const char* name;
    const char* key;
    ButtonStyle style;
    const char* icon;
    Platform::Button** field;
  };
  Entry entries[] = {
      {"modsButton", "menu_mods", ButtonStyle::Primary, "ui/download.png", &s.view->modsButton},
      {"instructionsButton", "menu_instructions", ButtonStyle::Secondary, "ui/info.png",
       &s.view->instructionsButton},
      {"privacyButton", "menu_privacy", ButtonStyle::Secondary, "ui/shield.png",
       &s.view->privacyButton},
      {"settingsButton", "menu_settings", ButtonStyle::Secondary, "ui/language.png",
       &s.view->settingsButton},
  };
  float y = 130;
  for (const auto& e : entries) {
    auto& button = MakeButton(body, e.name, e.key, e.style, e.icon);
    const float height = e.style == ButtonStyle::Primary ? 156 : Theme::kButtonHeight;
    Rect(button.gameObject()).Place({0.5f, 0.5f}, {0, y}, {840, height});
    *e.field = &button;
    y -= height + 36;
  }

  // Sound switch: a card with an icon, a caption and a pill toggle.
  auto& row = UiObject(body, "soundRow");
  Rect(row).Place({0.5f, 0.5f}, {0, y - 40}, {840, 132});
  auto& rowPanel = Panel(row, Theme::kSurface, Theme::kCardRadius);
  auto& rowButton = row.AddComponent<Platform::Button>();
  rowButton.targetGraphic = &rowPanel;
  s.view->soundRowButton = &rowButton;
  auto& icon = UiObject(row, "icon");
  auto& iconImage = icon.AddComponent<Platform::Image>();
  iconImage.sprite = Asset("ui/sound_on.png");
  iconImage.raycastTarget = false;
  s.view->soundIcon = &iconImage;
  s.view->soundOnSprite = Asset("ui/sound_on.png");
  s.view->soundOffSprite = Asset("ui/sound_off.png");
  Rect(icon).Place({0, 0.5f}, {84, 0}, {72, 72});
  auto& caption =
      Text(row, "caption", "menu_sound", Theme::kButton, Theme::kText, TextAlign::Left, true);
  Rect(caption.gameObject()).Stretch(150, 0, 260, 0);

  auto& toggleObject = UiObject(row, "soundsToggle");
  Rect(toggleObject).Place({1, 0.5f}, {-140, 0}, {176, 96});
  auto& track = toggleObject.AddComponent<Platform::Image>();
  track.sprite = Asset("ui/switch_off.png");
  auto& toggle = toggleObject.AddComponent<Platform::Toggle>();
  toggle.targetGraphic = &track;
  auto& on = UiObject(toggleObject, "on");
  Rect(on).Stretch();
  auto& onImage = on.AddComponent<Platform::Image>();
  onImage.sprite = Asset("ui/switch_on.png");
  onImage.raycastTarget = false;
  toggle.checkmark = &onImage;
  s.view->soundsToggle = &toggle;

  wm.menuScreenController = s.controller;
}

void BuildHelpScreen(Platform::GameObject& pages, Template_28::Core::WindowsManagerView& wm) {
  auto s = MakeScreenObject<Template_28::UI::Help::HelpScreenView,
                            Template_28::UI::Help::HelpScreenController>(pages, "HelpScreen", true,
                                                                         true);
  auto& body = ScreenBody(*s.object);
  auto header = MakeHeader(body, "help_title");
  s.view->closeButton = header.closeButton;
  const float buttonTop = kBannerSpace + Theme::kButtonHeight + Theme::kMargin;
  TextPage(body, "scrollView", "help_text", buttonTop + Theme::kUnit, nullptr);
  auto& policy =
      MakeButton(body, "policyBtn", "help_policy", ButtonStyle::Secondary, "ui/shield.png");
  Rect(policy.gameObject())
      .Place({0.5f, 0}, {0, kBannerSpace + Theme::kUnit + Theme::kButtonHeight / 2},
             {Theme::kContentWidth, Theme::kButtonHeight});
  s.view->policyBtn = &policy;
  wm.helpScreenController = s.controller;
}

void BuildPrivacyScreen(Platform::GameObject& pages, Template_28::Core::WindowsManagerView& wm) {
  auto s = MakeScreenObject<Template_28::UI::Privacy::PrivacyScreenView,
                            Template_28::UI::Privacy::PrivacyScreenController>(
      pages, "PrivacyScreen", true, true);
  auto& body = ScreenBody(*s.object);
  auto header = MakeHeader(body, "privacy_title");
  s.view->closeButton = header.closeButton;
  Platform::Label* text = nullptr;
  const float buttonTop = kBannerSpace + Theme::kButtonHeight + Theme::kMargin;
  auto scroll =
      TextPage(body, "descriptionScrollRect", "privacy_text", buttonTop + Theme::kUnit, &text);
  text->raycastTarget = true;  // taps on links reach LinkInText
  text->gameObject().AddComponent<Template_28::UI::Utils::LinkInText>();
  auto& accept = MakeButton(body, "acceptButton", "privacy_accept", ButtonStyle::Primary);
  Rect(accept.gameObject())
      .Place({0.5f, 0}, {0, kBannerSpace + Theme::kUnit + Theme::kButtonHeight / 2},
             {Theme::kContentWidth, Theme::kButtonHeight});
  s.view->descriptionScrollRect = scroll.scroll;
  s.view->contentFitter = scroll.fitter;
  s.view->acceptButton = &accept;
  wm.privacyPolicyScreenController = s.controller;
}

void BuildLanguagePopup(Platform::GameObject& pages, Template_28::Core::WindowsManagerView& wm) {
  auto s = MakeScreenObject<Template_28::UI::Settings::SettingsPageView,
                            Template_28::UI::Settings::SettingsPageController>(
      pages, "SettingsPage", true, false);
  Panel(*s.object, Theme::kBackground);
  auto& card = PopupCard(*s.object, 960, 900);
  auto& title =
      Text(card, "title", "language_title", Theme::kHeader, Theme::kText, TextAlign::Center, true);
  Rect(title.gameObject()).Place({0.5f, 1}, {0, -100}, {700, 90});
  auto& close = MakeButton(card, "closeButton", "", ButtonStyle::Icon, "ui/close.png");
  Rect(close.gameObject()).Place({0, 1}, {96, -100}, {120, 120});
  s.view->closeButton = &close;

  auto& globe = UiObject(card, "globe");
  auto& globeImage = globe.AddComponent<Platform::Image>();
  globeImage.sprite = Asset("ui/language.png");
  globeImage.color = Theme::kAccent;
  globeImage.raycastTarget = false;
  Rect(globe).Place({0.5f, 1}, {0, -250}, {120, 120});

  auto& snapObject = UiObject(card, "scrollSnap");
  Rect(snapObject).Place({0.5f, 0.5f}, {0, -90}, {600, 300});
  snapObject.AddComponent<Platform::RectMask>();
  Panel(snapObject, Theme::kRaised, Theme::kCardRadius);
  auto& snap = snapObject.AddComponent<Platform::ScrollSnap>();
  auto& content = UiObject(snapObject, "content");
  auto& contentRect = Rect(content);
  contentRect.anchorMin = {0, 0};
  contentRect.anchorMax = {0, 1};
  contentRect.pivot = {0, 0.5f};
  snap.content = &contentRect;
  auto effect = std::make_shared<Template_28::UI::Utils::ColorEffect>();
  effect->targetColor = Platform::Color{1, 1, 1, 0.25f};
  snap.effects.push_back(effect);

  // One panel per shipped language, in the service's order, each in its own
  // language.
  auto* localization = pages.engine().services().localization;
  if (localization) {
    for (const auto* locale : localization->AvailableLocales()) {
      auto& panel = UiObject(content, "panel_" + locale->code);
      auto& name =
          PlainText(panel, "name", locale->name, 60, Theme::kText, TextAlign::Center, true);
      Rect(name.gameObject()).Stretch(24, 90, 24, 60);
      auto& code = PlainText(panel, "code", locale->code, Theme::kCaption, Theme::kTextSecondary,
                             TextAlign::Center);
      Rect(code.gameObject()).Stretch(24, 40, 24, 200);
    }
  }

  auto& prev = MakeButton(card, "prevPanelButton", "", ButtonStyle::Secondary, "ui/arrow_left.png");
  Rect(prev.gameObject()).Place({0.5f, 0.5f}, {-380, -90}, {120, 120});
  auto& next =
      MakeButton(card, "nextPanelButton", "", ButtonStyle::Secondary, "ui/arrow_right.png");
  Rect(next.gameObject()).Place({0.5f, 0.5f}, {380, -90}, {120, 120});
  snap.prevButton = &prev;
  snap.nextButton = &next;
  s.view->scrollSnap = &snap;

  wm.languagePopupController = s.controller;
}

void BuildSavingPopup(Platform::GameObject& pages, Template_28::Core::WindowsManagerView& wm) {
  auto s =
      MakeScreenObject<Template_28::Core::BaseScreenView, Template_28::Core::BaseScreenController>(
          pages, "SavingScreen", false, true);
  auto& card = PopupCard(*s.object, 760, 440);
  Spinner(card, {0, 70}, 140);
  auto& text =
      Text(card, "text", "saving_text", Theme::kBody, Theme::kText, TextAlign::Center, true);
  Rect(text.gameObject()).Place({0.5f, 0.5f}, {0, -110}, {680, 110});
  wm.savingScreenController = s.controller;
}

void BuildUniversalMessage(Platform::GameObject& pages, Template_28::Core::WindowsManagerView& wm) {
  auto s = MakeScreenObject<Template_28::UI::UniversalMessage::UniversalMessageView,
                            Template_28::UI::UniversalMessage::UniversalMessageController>(
      pages, "UniversalMessage", false, true);
  // A column as tall as its text: icon, the text in a scrolling area, OK. The
  // card grows up to the canvas less the banner's room at either end; a text
  // longer than that scrolls.
  constexpr float kCardWidth = 920;
  constexpr float kPadTop = 64, kPadBottom = 48, kSpacing = 40, kIcon = 104;
  constexpr float kChrome =
      kPadTop + kIcon + kSpacing + kSpacing + Theme::kButtonHeight + kPadBottom;
  auto& card = PopupCard(*s.object, kCardWidth, 640);
  auto& column = card.AddComponent<Platform::VerticalLayoutGroup>();
  column.controlChildWidth = false;
  column.childAlignment = TextAlign::Top;
  column.padding = {Theme::kMargin, Theme::kMargin, kPadTop, kPadBottom};
  column.spacing = kSpacing;
  card.AddComponent<Platform::ContentSizeFitter>().verticalFit = Platform::FitMode::PreferredSize;
  auto& icon = UiObject(card, "icon");
  auto& iconImage = icon.AddComponent<Platform::Image>();
  iconImage.sprite = Asset("ui/info.png");
  iconImage.color = Theme::kAccent;
  iconImage.raycastTarget = false;
  Rect(icon).Place({0.5f, 1}, {0, 0}, {kIcon, kIcon});
  auto scroll = MakeVerticalScroll(card, "messageScroll");
  const float textWidth = kCardWidth - 2 * Theme::kMargin;
  Rect(scroll.scroll->gameObject()).Place({0.5f, 1}, {0, 0}, {textWidth, 120});
  auto& area = scroll.scroll->gameObject().AddComponent<Platform::LayoutElement>();
  area.preferredHeight = 120;
  auto& message =
      PlainText(*scroll.content, "messageText", "", Theme::kBody, Theme::kText, TextAlign::Center);
  message.lineSpacing = 1.3f;
  auto& yes = MakeButton(card, "yesButton", "message_ok", ButtonStyle::Primary);
  Rect(yes.gameObject()).Place({0.5f, 0}, {0, 0}, {600, Theme::kButtonHeight});
  yes.gameObject().AddComponent<Platform::LayoutElement>().preferredHeight = Theme::kButtonHeight;
  s.view->messageText = &message;
  s.view->yesButton = &yes;
  s.view->messageScroll = scroll.scroll;
  s.view->messageArea = &area;
  s.view->messageWidth = textWidth;
  s.view->minMessageHeight = 120;
  s.view->maxMessageHeight =
      Platform::UiSystem::kReferenceHeight - 2 * (kBannerSpace + Theme::kMargin) - kChrome;
  wm.universalMessageController = s.controller;
}

void BuildLoadingScreen(Platform::GameObject& pages) {
  // Not a page: it is active from the start, above everything, and leaves on
  // its own when its timer ends.
  auto s = MakeScreenObject<Template_28::UI::Loading::LoadingScreenView,
                            Template_28::UI::Loading::LoadingScreenController>(
      pages, "LoadingScreen", false, false, /*withPage=*/false);
  // On top while it lasts: it swallows the back key, and its end is a
  // screen change for the input hold.
  s.object->AddComponent<Platform::BackKeyButton>();
  auto& body = ScreenBody(*s.object);
  Brand(body, 180, 360);

  auto& track = UiObject(body, "progressTrack");
  Rect(track).Place({0.5f, 0.5f}, {0, -330}, {677, 28});
  Panel(track, Theme::kRaised, 14).raycastTarget = false;
  auto& fill = UiObject(track, "progressImage");
  auto& fillRect = Rect(fill);
  fillRect.anchorMin = {0, 0};
  fillRect.anchorMax = {0, 1};
  fillRect.pivot = {0, 0.5f};
  fillRect.sizeDelta = {20, 0};
  Panel(fill, Theme::kPrimary, 14).raycastTarget = false;
  s.view->progressImage = &fillRect;

  auto& caption = Text(body, "loadingText", "loading_text", Theme::kCaption, Theme::kTextSecondary,
                       TextAlign::Center);
  Rect(caption.gameObject()).Place({0.5f, 0.5f}, {0, -400}, {600, 50});

  auto& overlay = UiObject(body, "preloaderOverlay");
  Rect(overlay).Stretch();
  Spinner(overlay, {0, -560}, 120);
  overlay.SetActive(false);
  s.view->preloaderOverlay = &overlay;
}

}  // namespace AddonShelf::Scene
