#include "platform/localization.h"
#include "toolkit/ui.h"

namespace Platform {

void LocalizedText::Wake() {
  listener_ = Bind(this, &LocalizedText::Refresh);
}

void LocalizedText::SetKey(std::string k, std::vector<std::string> arguments) {
  key = std::move(k);
  args = std::move(arguments);
  if (isActiveAndEnabled()) Refresh();
}

void LocalizedText::Refresh() {
  auto* label = GetComponent<Label>();
  if (!label) return;
  Localization* localization = services().localization;
  label->SetText(
      FormatText(localization ? localization->GetLocalizedString(table, key) : key, args));
}

void LocalizedText::OnEnable() {
  Localization* localization = services().localization;
  if (localization && !subscribed_) {
    localization->SelectedLocaleChanged.Add(listener_);
    subscribedTo_ = localization;
    subscribed_ = true;
  }
  Refresh();
}

void LocalizedText::Unsubscribe() {
  if (!subscribed_) return;
  subscribedTo_->SelectedLocaleChanged.Remove(listener_);
  subscribedTo_ = nullptr;
  subscribed_ = false;
}

void LocalizedText::OnDisable() {
  Unsubscribe();
}

void LocalizedText::OnDestroy() {
  Unsubscribe();
}

}  // namespace Platform
