#include "ui/link_in_text.h"

#include "engine/log.h"
#include "platform/url_opener.h"

namespace Template_28::UI::Utils {

void LinkInText::Wake() {
  _text = GetComponent<Platform::Label>();
  if (_text) _text->raycastTarget = true;
}

void LinkInText::OnPointerClick(const Platform::PointerData& data) {
  if (!_text) return;
  const int index = _text->FindLinkAt(data.position);
  if (index == -1) return;
  const std::string url = _text->LinkId(index);
  // Texts come from translation files; only web and mail links leave the app.
  if (!Platform::IsOpenableUrl(url)) {
    Platform::Log::Warning("Link not opened, only http, https and mailto are: " +
                           Platform::Printable(url));
    return;
  }
  if (Platform::UrlOpener* opener = services().urlOpener) opener->OpenUrl(url);
}

}  // namespace Template_28::UI::Utils
