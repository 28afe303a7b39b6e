#include "scene/widgets.h"

#include "scene/theme.h"
#include "screens/catalogue_label.h"

namespace AddonShelf::Widgets {
namespace {
std::string& AssetsRoot() {
  static std::string root = "assets";
  return root;
}
}  // namespace

void SetAssetsRoot(const std::string& root) {
  AssetsRoot() = root;
}

std::string Asset(const std::string& relative) {
  return AssetsRoot() + "/" + relative;
}

Platform::Label& Text(Platform::GameObject& parent, const std::string& name, const std::string& key,
                      float size, Platform::Color color, Platform::TextAlign align, bool bold) {
  auto& label = PlainText(parent, name, key, size, color, align, bold);
  auto& localized = label.gameObject().AddComponent<Platform::LocalizedText>();
  localized.key = key;
  return label;
}

Platform::Button& MakeButton(Platform::GameObject& parent, const std::string& name,
                             const std::string& labelKey, ButtonStyle style,
                             const std::string& icon) {
  auto& object = UiObject(parent, name);
  Platform::Color fill = Theme::kPrimary;
  Platform::Color textColor = Theme::kOnPrimary;
  switch (style) {
    case ButtonStyle::Primary:
      break;
    case ButtonStyle::Secondary:
      fill = Theme::kRaised;
      textColor = Theme::kText;
      break;
    case ButtonStyle::Ghost:
      fill = Theme::kSurface;
      textColor = Theme::kText;
      break;
    case ButtonStyle::Icon:
      fill = Platform::Color{1, 1, 1, 0.0f};
      textColor = Theme::kText;
      break;
  }
  auto& background = Panel(object, fill, style == ButtonStyle::Icon ? 48 : Theme::kButtonRadius);
  auto& button = object.AddComponent<Platform::Button>();
  button.targetGraphic = &background;
  if (style == ButtonStyle::Primary)
    button.colors.pressed = Platform::Color{0.85f, 0.88f, 0.85f, 1};

  float textLeft = 0;
  if (!icon.empty()) {
    auto& iconObject = UiObject(object, "icon");
    auto& iconImage = iconObject.AddComponent<Platform::Image>();
    iconImage.sprite = Asset(icon);
    iconImage.preserveAspect = true;
    iconImage.raycastTarget = false;
    iconImage.color = textColor;
    if (labelKey.empty()) {
      Rect(iconObject).Place({0.5f, 0.5f}, {0, 0}, {72, 72});
    } else {
      Rect(iconObject).Place({0, 0.5f}, {Theme::kUnit + 36, 0}, {64, 64});
      textLeft = Theme::kUnit + 72;
    }
  }
  if (!labelKey.empty()) {
    auto& label =
        Text(object, "label", labelKey, Theme::kButton, textColor,
             icon.empty() ? Platform::TextAlign::Center : Platform::TextAlign::Left, true);
    // A button keeps its size; a longer translation is set smaller.
    label.wrap = false;
    label.bestFit = true;
    Rect(label.gameObject()).Stretch(Theme::kUnit + textLeft, 0, Theme::kUnit, 0);
  }
  return button;
}

Platform::GameObject& ScreenBody(Platform::GameObject& screen, bool withBackground) {
  Rect(screen).Stretch();
  if (withBackground) Panel(screen, Theme::kBackground);
  auto& body = UiObject(screen, "body");
  Rect(body).Stretch();
  return body;
}

Header MakeHeader(Platform::GameObject& body, const std::string& titleKey, bool withClose,
                  const std::string& closeIcon) {
  Header header;
  auto& bar = UiObject(body, "header");
  auto& barRect = Rect(bar);
  barRect.pivot = {0.5f, 1};
  barRect.anchorMin = {0, 1};
  barRect.anchorMax = {1, 1};
  barRect.sizeDelta = {0, Theme::kHeaderHeight};
  Panel(bar, Theme::kSurface);
  header.bar = &bar;
  header.title = &Text(bar, "title", titleKey, Theme::kHeader, Theme::kText,
                       Platform::TextAlign::Center, true);
  header.title->wrap = false;
  header.title->bestFit = true;
  Rect(header.title->gameObject()).Stretch(180, 0, 180, 0);
  if (withClose) {
    header.closeButton = &MakeButton(bar, "closeButton", "", ButtonStyle::Icon, closeIcon);
    Rect(header.closeButton->gameObject()).Place({0, 0.5f}, {Theme::kMargin + 60, 0}, {120, 120});
  }
  return header;
}

Platform::GameObject& PopupCard(Platform::GameObject& screen, float width, float height) {
  Rect(screen).Stretch();
  auto& dim = Panel(screen, Theme::kDim);
  dim.raycastTarget = true;
  dim.coverMargins = true;
  auto& card = UiObject(screen, "card");
  Rect(card).Place({0.5f, 0.5f}, {0, 0}, {width, height});
  Panel(card, Theme::kSurface, Theme::kCardRadius);
  return card;
}

VerticalScroll MakeVerticalScroll(Platform::GameObject& parent, const std::string& name) {
  VerticalScroll out;
  auto& object = UiObject(parent, name);
  auto& scroll = object.AddComponent<Platform::ScrollRect>();
  object.AddComponent<Platform::RectMask>();
  // A transparent graphic so drags anywhere in the area scroll it.
  auto& hit = Panel(object, Platform::Color{0, 0, 0, 0});
  hit.raycastTarget = true;
  auto& content = UiObject(object, "content");
  auto& contentRect = Rect(content);
  contentRect.anchorMin = {0, 1};
  contentRect.anchorMax = {1, 1};
  contentRect.pivot = {0.5f, 1};
  contentRect.sizeDelta = {0, 0};
  auto& layout = content.AddComponent<Platform::VerticalLayoutGroup>();
  layout.controlChildWidth = true;
  auto& fitter = content.AddComponent<Platform::ContentSizeFitter>();
  fitter.verticalFit = Platform::FitMode::PreferredSize;
  scroll.content = &contentRect;
  scroll.vertical = true;
  scroll.horizontal = false;
  out.scroll = &scroll;
  out.content = &content;
  out.fitter = &fitter;
  out.layout = &layout;
  return out;
}

Platform::Image& Picture(Platform::GameObject& parent, const std::string& name,
                         const std::string& path) {
  auto& object = UiObject(parent, name);
  auto& image = object.AddComponent<Platform::Image>();
  image.sprite = path;
  image.raycastTarget = false;
  return image;
}

// Catalogue texts are plain text, shown in the selected language.
void FollowLanguage(Platform::Label& label, Template_28::Core::TranslatedTextView text) {
  label.richText = false;
  label.gameObject().AddComponent<Template_28::UI::Utils::CatalogueLabel>().text = text;
}

Platform::Label& CatalogueText(Platform::GameObject& parent, const std::string& name,
                               Template_28::Core::TranslatedTextView text, float size,
                               Platform::Color color, Platform::TextAlign align, bool bold) {
  auto& label = PlainText(parent, name,
                          std::string(text.In(Template_28::Core::TranslatedText::kFallbackCode)),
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

}  // namespace AddonShelf::Widgets
