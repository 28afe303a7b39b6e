#include "engine/injection.h"
#include "install/install_result_screen_view.h"
#include "install/install_screen_controller.h"
#include "install/install_screen_result_controller.h"
#include "install/install_screen_view.h"
#include "navigation/base_screen_controller_with_header.h"
#include "navigation/base_screen_view_with_header.h"
#include "navigation/windows_manager_view.h"
#include "scene/scene_screens.h"
#include "scene/screen_parts.h"
#include "scene/theme.h"
#include "scene/widgets.h"
#include "toolkit/ui.h"

namespace AddonShelf::Scene {

using namespace Widgets;
using Platform::TextAlign;
using Platform::Vector2;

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
                             ButtonStyle style, Platform::LocalizedText** hintOut = nullptr) {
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
  if (hintOut) *hintOut = hint.gameObject().GetComponent<Platform::LocalizedText>();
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
                    "installModManuallyButton", ButtonStyle::Secondary, &s.view->manualHint);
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
    // One column about the middle, as tall as its text: a long folder or
    // file name pushes the title and the button apart instead of running
    // under the button.
    auto& column = UiObject(body, "column");
    Rect(column).Place({0.5f, 0.5f}, {0, 40}, {960, 0});
    auto& stack = column.AddComponent<Platform::VerticalLayoutGroup>();
    stack.controlChildWidth = false;
    stack.childAlignment = TextAlign::Top;
    stack.spacing = 48;
    column.AddComponent<Platform::ContentSizeFitter>().verticalFit =
        Platform::FitMode::PreferredSize;
    auto& badge = UiObject(column, "badge");
    Rect(badge).Place({0.5f, 1}, {0, 0}, {240, 240});
    Panel(badge, Theme::kPrimary, 120).raycastTarget = false;
    auto& icon = Picture(badge, "icon", Asset("ui/download.png"));
    icon.color = Theme::kOnPrimary;
    Rect(icon.gameObject()).Place({0.5f, 0.5f}, {0, 0}, {130, 130});
    auto& title = Text(column, "resultTitle", "result_title", Theme::kTitle, Theme::kText,
                       TextAlign::Center, true);
    Rect(title.gameObject()).Place({0.5f, 1}, {0, 0}, {960, 90});
    title.gameObject().AddComponent<Platform::LayoutElement>().preferredHeight = 90;
    s.view->resultTitle = title.gameObject().GetComponent<Platform::LocalizedText>();
    auto& text = Text(column, "text", "result_road_pending", Theme::kBody, Theme::kTextSecondary,
                      TextAlign::Top);
    text.alignment = TextAlign::Top;
    text.lineSpacing = 1.3f;
    s.view->resultText = text.gameObject().GetComponent<Platform::LocalizedText>();
    Rect(text.gameObject()).Place({0.5f, 1}, {0, 0}, {880, 160});
    auto& back = MakeButton(column, "backToModsButton", "result_back_to_mods", ButtonStyle::Primary,
                            "ui/back.png");
    Rect(back.gameObject()).Place({0.5f, 1}, {0, 0}, {840, 156});
    back.gameObject().AddComponent<Platform::LayoutElement>().preferredHeight = 156;
    s.view->backToModsButton = &back;
    auto& openFolder = MakeButton(column, "openFolderButton", "result_road_open_folder",
                                  ButtonStyle::Secondary, "ui/download.png");
    Rect(openFolder.gameObject()).Place({0.5f, 1}, {0, 0}, {840, 132});
    openFolder.gameObject().AddComponent<Platform::LayoutElement>().preferredHeight = 132;
    openFolder.gameObject().SetActive(false);
    s.view->openFolderButton = &openFolder;
    wm.installModResultScreenController = s.controller;
  }
}

}  // namespace AddonShelf::Scene
