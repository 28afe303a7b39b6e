#include "toolkit/builders.h"

namespace Platform::Build {

GameObject& UiObject(GameObject& parent, const std::string& name) {
  auto& object = parent.CreateChild(name);
  object.AddComponent<RectTransform>();
  return object;
}

RectTransform& Rect(GameObject& object) {
  auto* rect = object.GetComponent<RectTransform>();
  return rect ? *rect : object.AddComponent<RectTransform>();
}

Image& Panel(GameObject& object, Color color, float radius) {
  auto& image = object.AddComponent<Image>();
  image.color = color;
  image.cornerRadius = radius;
  return image;
}

Label& PlainText(GameObject& parent, const std::string& name, const std::string& text, float size,
                 Color color, TextAlign align, bool bold) {
  auto& object = UiObject(parent, name);
  auto& label = object.AddComponent<Label>();
  label.SetText(text);
  label.fontSize = size;
  label.color = color;
  label.alignment = align;
  label.bold = bold;
  return label;
}

}  // namespace Platform::Build
