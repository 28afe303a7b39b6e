#include "screens/catalogue_label.h"

#include "platform/localization.h"
#include "toolkit/ui.h"

namespace Template_28::UI::Utils {

void CatalogueLabel::OnEnable() {
  Platform::Localization* localization = services().localization;
  if (localization && localeListener_.empty()) {
    localeListener_.Add(localization->SelectedLocaleChanged,
                        Platform::Bind(this, &CatalogueLabel::Refresh));
  }
  Refresh();
}

void CatalogueLabel::Refresh() {
  auto* label = GetComponent<Platform::Label>();
  if (!label || !text) return;
  // With no language selected the texts come from the default one, as every
  // other text of the app does.
  const Platform::Localization* localization = services().localization;
  const Platform::Locale* locale = nullptr;
  if (localization) {
    locale = localization->SelectedLocale() ? localization->SelectedLocale()
                                            : localization->DefaultLocale();
  }
  label->SetText(std::string(
      text->In(locale ? std::string_view(locale->code) : Core::TranslatedText::kFallbackCode)));
}

void CatalogueLabel::OnDisable() {
  localeListener_.Clear();
}

void CatalogueLabel::OnDestroy() {
  localeListener_.Clear();
}

}  // namespace Template_28::UI::Utils
