#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/action.h"
#include "platform/frame_loop.h"
#include "platform/render.h"

namespace Platform {

// UI toolkit. Coordinates are canvas reference units (1080 x 1920), origin at
// the canvas's bottom left, y up; the UI system scales the canvas to fit the
// output with all of it visible.

struct Vector2 {
  float x = 0, y = 0;
  bool operator==(const Vector2&) const = default;
};
struct Vector3 {
  float x = 0, y = 0, z = 0;
  bool operator==(const Vector3&) const = default;
};

// x, y of the bottom-left corner, width, height (canvas units).
struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;
  float xMax() const { return x + width; }
  float yMax() const { return y + height; }
  bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
};

enum class Axis { Horizontal, Vertical };

// Layout rectangle of a UI object: anchors in the parent's rectangle, a pivot,
// a position of the pivot relative to the anchors, and a size delta.
class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition{};
  Vector2 sizeDelta{100, 100};
  Vector3 localEulerAngles{};  // drawn rotation (z, degrees, counter-clockwise)

  // Anchors min/max at the same point, given position and size.
  void Place(Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivotAt = {0.5f, 0.5f});
  // Stretches over the parent, inset by left, bottom, right, top.
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in its own space: position relative to the pivot, and size.
  UiRect rect() const;
  // Bottom-left, top-left, top-right, bottom-right, in canvas space.
  void GetWorldCorners(Vector3 corners[4]) const;
  UiRect WorldRect() const;
  RectTransform* ParentRect() const;
};

// Something drawn. Every graphic has a colour with alpha; raycast targets
// receive pointer input and block what lies beneath.
class Graphic : public Component {
 public:
  Color color{};
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  // Colour multiplied in by a Selectable's state or a fade.
  Color tint{1, 1, 1, 1};
  virtual void Draw(class UiRenderContext& ctx) {}
};

// A picture from a PNG (nine-sliced when border is set), or, without a sprite,
// a plain or rounded panel in its colour.
class Image : public Graphic {
 public:
  std::string sprite;        // file path; empty: solid fill
  float cornerRadius = 0;    // for solid fills, canvas units
  bool preserveAspect = false;
  float sliceBorder = 0;     // nine-slice border in sprite pixels; 0: simple
  // Pixel size of the current sprite (0 when none or unreadable).
  Vector2 SpritePixelSize() const;
  void Draw(UiRenderContext& ctx) override;
};

// A texture shown as it is (the native ad's icon and image).
class RawImage : public Graphic {
 public:
  std::string texture;  // file path; empty draws nothing
  void Draw(UiRenderContext& ctx) override;
};

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// UTF-8 text with size, colour, alignment, wrapping and ellipsis. Rich text:
// <b>, <color=#RRGGBB>, <link="id">; malformed tags draw as plain text.
class Label : public Graphic {
 public:
  Label() { raycastTarget = false; }
  const std::string& text() const { return text_; }
  void SetText(std::string value);
  float fontSize = 40;
  bool bold = false;
  TextAlign alignment = TextAlign::TopLeft;
  bool wrap = true;
  bool ellipsis = false;  // cut with "…" where the text overflows the rect
  bool richText = true;
  float lineSpacing = 1.15f;

  // The text as shown: tags removed.
  std::string VisibleText() const;
  // Height the text needs at the given width (canvas units).
  float PreferredHeight(float width) const;
  float PreferredWidth() const;
  // Index of the link span under a canvas point, or -1.
  int FindLinkAt(Vector2 canvasPoint) const;
  std::string LinkId(int index) const;
  int LinkCount() const;
  void Draw(UiRenderContext& ctx) override;

 private:
  std::string text_;
};

// Keeps a label's text equal to a localized entry, refreshing when the
// selected locale changes.
class LocalizedText : public Component {
 public:
  std::string table = "Translations";
  std::string key;
  void SetKey(std::string k);
  void Refresh();
  void OnEnable() override;
  void OnDisable() override;
  void Wake() override;

 private:
  Action<> listener_;
  bool subscribed_ = false;
};

// Events whose listeners come in two kinds: bound by the scene assembly
// (persistent) and added at run time. RemoveAllListeners drops only the
// latter.
template <typename... Args>
class UiEvent {
 public:
  void AddPersistentListener(Action<Args...> l) { persistent_.Add(l); }
  void AddListener(Action<Args...> l) { runtime_.Add(l); }
  void RemoveListener(const Action<Args...>& l) { runtime_.Remove(l); }
  void RemoveAllListeners() { runtime_.Clear(); }
  std::size_t RuntimeListenerCount() const { return runtime_.Count(); }
  void Invoke(Args... args) {
    persistent_.Invoke(args...);
    runtime_.Invoke(args...);
  }

 private:
  Event<Args...> persistent_;
  Event<Args...> runtime_;
};

struct PointerData {
  Vector2 position;       // canvas units
  Vector2 pressPosition;  // where the press began
  Vector2 delta;          // since the last drag event
};

// Components that take pointer input implement the calls they need. Input
// goes to the topmost raycast target under the pointer, then bubbles up to
// the first ancestor that handles the call.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual bool HandlesClick() const { return false; }
  virtual bool HandlesDrag() const { return false; }
  virtual bool HandlesScroll() const { return false; }
  virtual void OnPointerDown(const PointerData&) {}
  virtual void OnPointerUp(const PointerData&) {}
  virtual void OnPointerClick(const PointerData&) {}
  virtual void OnBeginDrag(const PointerData&) {}
  virtual void OnDrag(const PointerData&) {}
  virtual void OnEndDrag(const PointerData&) {}
  virtual void OnScroll(const PointerData&, float wheelY) {}
};

struct ColorBlock {
  Color normal{1, 1, 1, 1};
  Color pressed{0.82f, 0.82f, 0.82f, 1};
  Color disabled{0.45f, 0.45f, 0.5f, 0.6f};
};

// A control with an interactable flag and a visible pressed and disabled
// state, shown by tinting its target graphic.
class Selectable : public Component, public PointerHandler {
 public:
  Graphic* targetGraphic = nullptr;
  ColorBlock colors;
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  bool pressed() const { return pressed_; }
  bool HandlesClick() const override { return true; }
  void OnPointerDown(const PointerData&) override;
  void OnPointerUp(const PointerData&) override;
  void Update() override;
  void OnDisable() override;

 protected:
  bool interactable_ = true;
  bool pressed_ = false;
};

class Button : public Selectable {
 public:
  UiEvent<> onClick;
  void OnPointerClick(const PointerData&) override;
  // As a tap would: raises onClick when interactable and active.
  void Click();
};

class ToggleGroup;

class Toggle : public Selectable {
 public:
  UiEvent<bool> onValueChanged;
  Graphic* checkmark = nullptr;  // shown while on
  bool isOn() const { return isOn_; }
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  ToggleGroup* group() const { return group_; }
  void SetGroup(ToggleGroup* group);
  void OnPointerClick(const PointerData&) override;
  void OnDestroy() override;

 private:
  void Apply(bool value, bool notify);
  bool isOn_ = false;
  ToggleGroup* group_ = nullptr;
};

// At most one toggle of the group is on; with allowSwitchOff false, clicking
// the toggle that is on keeps it on.
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  void NotifyToggleOn(Toggle* toggle, bool notify);
  // On toggles in registration order.
  std::vector<Toggle*> ActiveToggles() const;
  bool AnyTogglesOn() const;
  const std::vector<Toggle*>& toggles() const { return toggles_; }

 private:
  std::vector<Toggle*> toggles_;
};

// Clips drawing and input of its children to its rectangle.
class RectMask : public Component {};

// A scrolling area: content moves inside the viewport by drag (with inertia
// and elastic edges) and mouse wheel.
class ScrollRect : public Component, public PointerHandler {
 public:
  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;  // own rect when null
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float elasticity = 0.1f;
  float scrollSensitivity = 60.0f;
  UiEvent<Vector2> onValueChanged;

  // 0..1 on each axis; vertical 1 is the top, horizontal 0 the left.
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 value);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float value);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float value);
  Vector2 velocity() const { return velocity_; }
  bool IsDragging() const { return dragging_; }

  bool HandlesDrag() const override { return true; }
  bool HandlesScroll() const override { return true; }
  void OnBeginDrag(const PointerData&) override;
  void OnDrag(const PointerData&) override;
  void OnEndDrag(const PointerData&) override;
  void OnScroll(const PointerData&, float wheelY) override;
  void Update() override;

 protected:
  Vector2 velocity_{};
  bool dragging_ = false;
};

// An effect an item-snapping view applies to each item by its displacement
// from the centre: 0 centred, +/-1 one effect distance away or farther.
class ScrollItemEffect {
 public:
  virtual ~ScrollItemEffect() = default;
  float effectDistance = 1.0f;  // in item spacings
  virtual void OnItemUpdated(RectTransform& item, float displacement) = 0;
};

// A horizontal snapping view whose panels are the children of its content,
// each as wide as the viewport. It comes to rest with one panel centred and
// then raises OnPanelCentered(new, previous) when that panel differs from
// the one centred before, whatever moved it. It also drives item effects.
class ScrollSnap : public Component, public PointerHandler {
 public:
  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;  // own rect when null
  Button* prevButton = nullptr;
  Button* nextButton = nullptr;
  float snapSpeed = 12.0f;  // approach rate per second
  bool dragEnabled = true;
  std::vector<std::shared_ptr<ScrollItemEffect>> effects;
  Event<int, int> OnPanelCentered;

  void GoToPanel(int index);
  void NextPanel();
  void PreviousPanel();
  int CurrentPanel() const { return centred_; }
  int TargetPanel() const { return target_; }
  int PanelCount() const;
  bool IsMoving() const;

  bool HandlesDrag() const override { return dragEnabled; }
  void OnBeginDrag(const PointerData&) override;
  void OnDrag(const PointerData&) override;
  void OnEndDrag(const PointerData&) override;
  void Wake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  float PanelWidth() const;
  void ApplyEffects();
  int centred_ = 0;
  int target_ = 0;
  bool dragging_ = false;
  bool moving_ = false;
  float dragVelocity_ = 0;
};

enum class FitMode { Unconstrained, PreferredSize };

// Sizes its rectangle to the preferred size of its layout group or label.
// Switched off it leaves the size alone; switched on it lays out anew.
class ContentSizeFitter : public Component {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::PreferredSize;
  void OnEnable() override;
};

// Preferred sizes a layout group uses for a child instead of its rect.
class LayoutElement : public Component {
 public:
  float preferredWidth = -1;
  float preferredHeight = -1;
  float flexibleWidth = -1;
  float flexibleHeight = -1;
  bool ignoreLayout = false;
};

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

// Arranges active children in a column (vertical) or row, top/left first.
class LayoutGroup : public Component {
 public:
  Padding padding;
  float spacing = 0;
  bool controlChildWidth = true;   // children stretched across
  bool controlChildHeight = false;
  TextAlign childAlignment = TextAlign::Top;
  virtual Axis axis() const = 0;
  // Preferred size along both axes at the current cross size.
  Vector2 PreferredSize() const;
  void Arrange();
};
class VerticalLayoutGroup : public LayoutGroup {
 public:
  Axis axis() const override { return Axis::Vertical; }
};
class HorizontalLayoutGroup : public LayoutGroup {
 public:
  HorizontalLayoutGroup() {
    controlChildWidth = false;
    controlChildHeight = true;
  }
  Axis axis() const override { return Axis::Horizontal; }
};

// A hit area that takes taps (and so blocks what lies beneath) while enabled.
// Its box is size (x, y) centred on its rectangle's centre; z is depth.
class BoxCollider : public Component {
 public:
  Vector3 size{100, 100, 1};
  Vector3 center{};
};

// Root of a UI tree with its own draw order; higher sortOrder draws above
// and takes input first.
class Canvas : public Component {
 public:
  int sortOrder = 0;
  void Wake() override;
  void OnDestroy() override;
};

// Per-frame UI work: pointer dispatch, layout, rendering, tweens. One per
// engine; registered as a frame system.
class UiSystem : public FrameSystem {
 public:
  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;

  explicit UiSystem(Engine& engine);
  ~UiSystem() override;
  static UiSystem* Of(Engine& engine);

  void ProcessInput(Input& input) override;
  void Layout() override;
  void Render() override;

  void RegisterCanvas(Canvas* canvas);
  void UnregisterCanvas(Canvas* canvas);
  // Requests a layout pass before the next render.
  void SetLayoutDirty() { layoutDirty_ = true; }

  // Output pixels <-> canvas units (letterboxed fit).
  Vector2 ScreenToCanvas(float px, float py) const;
  PixelBox CanvasToScreen(const UiRect& rect) const;
  float Scale() const;

  // The topmost raycast target (graphic or enabled box collider) under a
  // canvas point, or null.
  GameObject* Raycast(Vector2 canvasPoint) const;

  // Texts laid out since start; unchanged frames lay out none.
  static long TextLayoutCount();

  class TweenRunner& tweens();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  Engine& engine_;
  bool layoutDirty_ = true;
};

// The draw context graphics receive.
class UiRenderContext {
 public:
  UiRenderContext(RenderDevice& device, const UiSystem& system) : device(device), system(system) {}
  RenderDevice& device;
  const UiSystem& system;
};

}  // namespace Platform
