#include "ui/link_in_text.h"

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
  if (Platform::UrlOpener* opener = services().urlOpener) opener->OpenUrl(_text->LinkId(index));
}

}  // namespace Template_28::UI::Utils
