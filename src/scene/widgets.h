#pragma once

#include <string>

#include "catalogue/translated_text.h"
#include "engine/game_object.h"
#include "toolkit/builders.h"
#include "toolkit/ui.h"

// Building blocks the scene assembly uses, so every screen shares one look.
namespace AddonShelf::Widgets {

enum class ButtonStyle { Primary, Secondary, Ghost, Icon };

// Marks a label whose text is cut with an ellipsis by design (one-line
// summaries in a list); anywhere else a cut text is a layout fault.
class EllipsisByDesign : public Platform::Component {};

// The toolkit's builders: objects with a rectangle, panels, plain labels.
using Platform::Build::Panel;
using Platform::Build::PlainText;
using Platform::Build::Rect;
using Platform::Build::UiObject;

// A label that follows the selected language: its text is the key's entry.
Platform::Label& Text(Platform::GameObject& parent, const std::string& name, const std::string& key,
                      float size, Platform::Color color,
                      Platform::TextAlign align = Platform::TextAlign::TopLeft, bool bold = false);

// A button with a label (text key) and/or an icon (sprite path).
Platform::Button& MakeButton(Platform::GameObject& parent, const std::string& name,
                             const std::string& labelKey, ButtonStyle style,
                             const std::string& icon = {});

// A screen filling the canvas: background and a content area inside the safe
// area. Returns the content object.
Platform::GameObject& ScreenBody(Platform::GameObject& screen, bool withBackground = true);

// The header bar: title centred, a close button at the left.
struct Header {
  Platform::GameObject* bar = nullptr;
  Platform::Button* closeButton = nullptr;
  Platform::Label* title = nullptr;
};
Header MakeHeader(Platform::GameObject& body, const std::string& titleKey, bool withClose = true,
                  const std::string& closeIcon = "ui/close.png");

// Dims what lies beneath and holds a centred card of the given size.
Platform::GameObject& PopupCard(Platform::GameObject& screen, float width, float height);

// A vertical scroll area filling the rect, with a content column that sizes
// itself to its children.
struct VerticalScroll {
  Platform::ScrollRect* scroll = nullptr;
  Platform::GameObject* content = nullptr;
  Platform::ContentSizeFitter* fitter = nullptr;
  Platform::VerticalLayoutGroup* layout = nullptr;
};
VerticalScroll MakeVerticalScroll(Platform::GameObject& parent, const std::string& name);

// A picture (sprite path) that takes no input.
Platform::Image& Picture(Platform::GameObject& parent, const std::string& name,
                         const std::string& path);

// Catalogue texts are plain text, shown in the selected language.
void FollowLanguage(Platform::Label& label, Template_28::Core::TranslatedTextView text);
Platform::Label& CatalogueText(Platform::GameObject& parent, const std::string& name,
                               Template_28::Core::TranslatedTextView text, float size,
                               Platform::Color color,
                               Platform::TextAlign align = Platform::TextAlign::TopLeft,
                               bool bold = false);

// Fixed-height child of a layout column.
Platform::GameObject& Row(Platform::GameObject& column, const std::string& name, float height);

// Resolves a path under the assets folder. The folder is set once per scene
// by BuildScene before any builder runs; it stays a file-wide setting because
// the screen builders share no context object to carry it (builders run on
// the main thread, one scene at a time).
std::string Asset(const std::string& relative);
void SetAssetsRoot(const std::string& root);

}  // namespace AddonShelf::Widgets
