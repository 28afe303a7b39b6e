#pragma once

#include <string>

#include "engine/game_object.h"
#include "toolkit/ui.h"

// The small builders every part of the UI is made with: the scene's screens
// and the simulated ad surfaces alike.
namespace Platform::Build {

// An object with a rectangle under parent.
GameObject& UiObject(GameObject& parent, const std::string& name);
// The object's rectangle, added when it has none.
RectTransform& Rect(GameObject& object);

// A filled, optionally rounded panel on the object.
Image& Panel(GameObject& object, Color color, float radius = 0);

// A label showing the text as given.
Label& PlainText(GameObject& parent, const std::string& name, const std::string& text, float size,
                 Color color, TextAlign align = TextAlign::TopLeft, bool bold = false);

}  // namespace Platform::Build
