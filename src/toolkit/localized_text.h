#pragma once

// Labels that follow the selected language.

#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/game_object.h"
#include "platform/forward.h"

namespace Platform {

// Keeps the label on its object equal to a localized entry, refreshing when
// enabled and when the selected locale changes; without a localization
// service the label shows the key.
class LocalizedText : public Component {
 public:
  std::string table = "Translations";
  std::string key;
  // Put into the entry's "{0}", "{1}", ... (see FormatText).
  std::vector<std::string> args;
  void SetKey(std::string k, std::vector<std::string> arguments = {});
  void Refresh();
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Wake() override;

 private:
  void Unsubscribe();
  Action<> listener_;
  bool subscribed_ = false;
  Localization* subscribedTo_ = nullptr;
};

}  // namespace Platform
