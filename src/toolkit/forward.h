#pragma once

// The toolkit's widgets by name, for headers that hold only pointers or
// references to them.
namespace Platform {

class BackKeyButton;
class BoxCollider;
class Button;
class Canvas;
class ContentSizeFitter;
class Graphic;
class Image;
class Label;
class LayoutElement;
class LocalizedText;
class RawImage;
class RecyclingColumn;
class RectMask;
class RectTransform;
class ScrollRect;
class ScrollSnap;
class Selectable;
class SwipeArea;
class Toggle;
class ToggleGroup;
class TweenRunner;
class UiSystem;

}  // namespace Platform
