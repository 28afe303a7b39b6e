#pragma once

#include <string>

#include "engine/game_object.h"
#include "navigation/ui_page.h"
#include "scene/widgets.h"

namespace AddonShelf::Scene {

// One screen object: page, view and controller side by side, in that order so
// every view finds its page and every controller its view when they wake.
template <typename View, typename Controller>
struct ScreenObject {
  Platform::GameObject* object = nullptr;
  Template_28::Core::UIPage* page = nullptr;
  View* view = nullptr;
  Controller* controller = nullptr;
};

template <typename View, typename Controller>
ScreenObject<View, Controller> MakeScreenObject(Platform::GameObject& parent,
                                                const std::string& name, bool hideIsByEscape,
                                                bool withBanner, bool withPage = true) {
  ScreenObject<View, Controller> s;
  Platform::GameObject& object = Widgets::UiObject(parent, name);
  s.object = &object;
  if (withPage) {
    s.page = &object.AddComponent<Template_28::Core::UIPage>();
    s.page->hideIsByEscape = hideIsByEscape;
    s.page->deactivateIsStart = true;
  }
  s.view = &object.AddComponent<View>();
  s.view->withBanner = withBanner;
  s.controller = &object.AddComponent<Controller>();
  return s;
}

// Room kept free at the bottom of screens that carry the banner.
inline constexpr float kBannerSpace = 176;

}  // namespace AddonShelf::Scene
