#pragma once

#include <optional>

#include "catalogue/translated_text.h"
#include "engine/action.h"
#include "engine/game_object.h"
#include "engine/subscriptions.h"

namespace Template_28::UI::Utils {

// Keeps the label on its object equal to a catalogue text (a mod's title,
// summary or description) in the selected language: set when enabled and
// again whenever the language changes while it is enabled. A language the
// text was not written in shows the English text.
class CatalogueLabel : public Platform::Component {
 public:
  // Authored: the catalogue's text, read in place from an entry that lives
  // for the whole run (or from a text the label's screen holds).
  std::optional<Core::TranslatedTextView> text;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Refresh();

 private:
  Platform::Subscriptions localeListener_;
};

}  // namespace Template_28::UI::Utils
