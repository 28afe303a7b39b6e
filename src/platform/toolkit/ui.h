#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/action.h"
#include "platform/engine/frame_loop.h"
#include "platform/render.h"
#include "platform/toolkit/theme.h"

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
  bool Contains(Vector2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
};

enum class Axis { Horizontal, Vertical };

// Layout rectangle of a UI object: anchors in the parent's rectangle, a pivot,
// a position of the pivot relative to the anchors, and a size delta. The
// parent rectangle is that of the nearest ancestor with a RectTransform; an
// object without one, and any object that carries a Canvas, spans the whole
// canvas. Rotations (z) turn an object and its descendants about its pivot.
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
  // Axis-aligned bounds of the world corners.
  UiRect WorldRect() const;
  // The rectangle in canvas units before any rotation is applied; what
  // layout and scrolling work with. Equals WorldRect() when nothing rotates.
  UiRect LayoutRect() const;
  // Whether a canvas point lies inside the (possibly rotated) rectangle.
  bool ContainsPoint(Vector2 canvasPoint) const;
  RectTransform* ParentRect() const;
  // Distance between the pivot and the left/bottom and right/top edges in the
  // parent's units, as offsets from the anchors.
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;

  void OnDestroy() override;
};

// Something drawn. Every graphic has a colour with alpha; raycast targets
// receive pointer input and block what lies beneath (whatever their alpha).
// A disabled graphic neither draws nor takes input.
class Graphic : public Component {
 public:
  Color color{};
  bool raycastTarget = true;

  // Its object's rectangle, or the nearest ancestor's when it has none.
  RectTransform* rectTransform() const;
  // Colour multiplied in by a Selectable's state or a fade.
  Color tint{1, 1, 1, 1};
  // Share of white mixed in after the tint (a Selectable's hover). It also
  // raises the alpha by the same share, so a clear fill shows as a faint
  // light one.
  float lighten = 0;
  // color x tint, then lightened.
  Color DrawColor() const;
  virtual void Draw(class UiRenderContext& ctx) {}
};

// A picture from a PNG (nine-sliced when border is set), or, without a sprite,
// a plain or rounded panel in its colour. A missing or corrupt file draws the
// device's placeholder.
class Image : public Graphic {
 public:
  std::string sprite;      // file path; empty: solid fill
  float cornerRadius = 0;  // for solid fills, canvas units
  bool preserveAspect = false;
  float sliceBorder = 0;  // nine-slice border in sprite pixels; 0: simple
  // For solid fills: where the rectangle reaches an edge of the canvas, the
  // fill goes on to the edge of the output, over the letterbox margins (a
  // popup's dimmer in a window wider or taller than the canvas).
  bool coverMargins = false;
  // Pixel size of the current sprite (0 when none or unreadable).
  Vector2 SpritePixelSize() const;
  void Draw(UiRenderContext& ctx) override;

 private:
  void DrawSprite(UiRenderContext& ctx, Color c, const PixelBox& dst);
};

// A texture shown as it is (the native ad's icon and image).
class RawImage : public Graphic {
 public:
  std::string texture;  // file path; empty draws nothing
  void Draw(UiRenderContext& ctx) override;
};

enum class TextAlign {
  TopLeft,
  Top,
  TopRight,
  Left,
  Center,
  Right,
  BottomLeft,
  Bottom,
  BottomRight
};

namespace UiDetail {
struct TextLayoutData;
}

// UTF-8 text with size, colour, alignment, wrapping and ellipsis. Rich text:
// <b>, <color=#RRGGBB> (or #RRGGBBAA), <link="id">; unclosed and unknown tags
// draw as plain text. Sizes are canvas units. The text is laid out again only
// when its text, size, style or width changes. With bestFit, text that does
// not fit its rect is shown a step smaller at a time, down to a readable
// floor; only text that does not fit at the floor wraps or is cut as set.
class Label : public Graphic {
 public:
  Label();
  ~Label() override;
  const std::string& text() const { return text_; }
  void SetText(std::string value);
  float fontSize = 40;
  bool bold = false;
  TextAlign alignment = TextAlign::TopLeft;
  bool wrap = true;       // at word boundaries within the width; long words break
  bool ellipsis = false;  // cut with "…" where the text overflows the rect
  bool richText = true;
  float lineSpacing = 1.0f;  // times the font's line height
  bool bestFit = false;
  // Smallest size best fit goes down to; 0 for kBestFitScale of fontSize, but
  // never under kMinReadableSize (nor above fontSize).
  float minFontSize = 0;
  static constexpr float kBestFitScale = 0.6f;
  static constexpr float kMinReadableSize = 24;
  static constexpr float kBestFitStep = 2;

  // The size the text is shown at in its rect: fontSize, or with bestFit the
  // largest step that fits (the floor when none does).
  float ShownFontSize() const;
  // The floor best fit stops at.
  float BestFitFloor() const;
  // Width and height of the text as laid out in its rect.
  Vector2 ShownTextSize() const;
  // Whether the text as laid out in its rect was cut with an ellipsis.
  bool Truncated() const;

  // The text as shown: tags removed.
  std::string VisibleText() const;
  // Height the text needs at the given width (canvas units).
  float PreferredHeight(float width) const;
  float PreferredWidth() const;
  // Index of the link span under a canvas point, or -1.
  int FindLinkAt(Vector2 canvasPoint) const;
  std::string LinkId(int index) const;
  int LinkCount() const;
  // Lines of the current layout (at the rect's width).
  int LineCount() const;
  void Draw(UiRenderContext& ctx) override;

 private:
  struct Cache;
  const UiDetail::TextLayoutData& LayoutFor(float width, float height, bool wrapLines,
                                            bool cutWithEllipsis, float size) const;
  float FittedSize(float width, float height) const;
  // The layout drawn in the current rect.
  const UiDetail::TextLayoutData& ShownLayout() const;
  std::string text_;
  std::unique_ptr<Cache> cache_;
};

class Localization;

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
// the first enabled ancestor-or-self component that handles the call. A move
// beyond the drag threshold hands the gesture to the drag handler and cancels
// the press; a click needs the release over the pressed handler.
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
  // A press on a view still moving on its own stops it. True when it was
  // moving: the press then catches the view and clicks nothing beneath.
  virtual bool CatchMotion() { return false; }
  // Whether the pointer resting at this canvas point is over something it
  // would act on; the window then shows the hand cursor.
  virtual bool ShowsHandAt(Vector2) const { return false; }
};

// A layer that answers the back key (Escape, also the device's back button).
// Each press goes to the topmost layer alone, in draw order (canvases by
// sortOrder, then hierarchy order, children above their parent): every
// handler on that one object receives it, and layers beneath never do.
class BackKeyHandler {
 public:
  virtual ~BackKeyHandler() = default;
  virtual void OnBackKey() = 0;
};

struct ColorBlock {
  Color normal{1, 1, 1, 1};
  Color pressed{0.82f, 0.82f, 0.82f, 1};
  Color disabled{0.45f, 0.45f, 0.5f, 0.6f};
  // White mixed into the target while the pointer is over the control.
  float hoverLighten = 0.12f;
  // The control's other graphics (its label, its icon) while disabled.
  Color disabledContent{1, 1, 1, 0.45f};
};

// A control with an interactable flag and a visible hovered, pressed and
// disabled state, shown by tinting its target graphic (which defaults to the
// graphic on its own object); while disabled its other graphics fade too.
// The tint follows each change of state; colours or a target set while the
// control is shown take effect at the next one. The UI system tells it when
// the pointer is over it and when it has the keyboard's focus.
class Selectable : public Component, public PointerHandler {
 public:
  enum class State { Normal, Hovered, Pressed, Disabled };
  Graphic* targetGraphic = nullptr;
  ColorBlock colors;
  bool interactable() const { return interactable_; }
  void SetInteractable(bool value);
  bool pressed() const { return pressed_; }
  bool hovered() const { return hovered_; }
  void SetHovered(bool value);
  State CurrentState() const;
  // Enter or Space on the focused control: as a tap would.
  virtual void Submit() {}
  bool HandlesClick() const override { return true; }
  bool ShowsHandAt(Vector2) const override { return interactable_; }
  void OnPointerDown(const PointerData&) override;
  void OnPointerUp(const PointerData&) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  Graphic* TintTarget() const;
  void ApplyTint();
  bool interactable_ = true;
  bool pressed_ = false;
  bool hovered_ = false;

 private:
  void TintContent(bool disabled);
  int contentState_ = -1;  // what the content was last tinted for; -1 never
};

class Button : public Selectable {
 public:
  UiEvent<> onClick;
  void OnPointerClick(const PointerData&) override;
  // As a tap would: raises onClick when interactable and active.
  void Click();
  void Submit() override { Click(); }
};

// Makes its object a back-key layer that presses the button, as a tap would,
// when the button is shown and can be pressed, and otherwise swallows the
// key. A layer appearing or going holds input like a screen change.
class BackKeyButton : public Component, public BackKeyHandler {
 public:
  Button* button = nullptr;
  void OnBackKey() override;
  void OnEnable() override;
  void OnDisable() override;
};

class ToggleGroup;

// An on/off control. In a group, switching one on switches the others off
// (before its own event is raised), and with allowSwitchOff false the one
// that is on stays on.
class Toggle : public Selectable {
 public:
  UiEvent<bool> onValueChanged;
  Graphic* checkmark = nullptr;  // enabled while on
  bool isOn() const { return isOn_; }
  // Raises onValueChanged only when the value changes.
  void SetIsOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  ToggleGroup* group() const { return group_; }
  // Leaves the old group and joins the new one (none for nullptr); joining
  // while on switches the group's other toggles off.
  void SetGroup(ToggleGroup* group);
  void OnPointerClick(const PointerData&) override;
  void Submit() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  friend class ToggleGroup;
  void Apply(bool value, bool notify);
  void ShowCheckmark();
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
  void OnDestroy() override;

 private:
  std::vector<Toggle*> toggles_;
};

// Clips drawing and input of its descendants to its rectangle (the object's
// own graphic is not clipped).
class RectMask : public Component {};

// A scrolling area: content moves inside the viewport by drag (with inertia
// and elastic edges) and mouse wheel. Content smaller than the viewport is
// pinned to the top (and left). Velocity in canvas units per second decays to
// decelerationRate of itself each second; beyond an edge the content springs
// back over about elasticity seconds.
class ScrollRect : public Component, public PointerHandler {
 public:
  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;  // own rect when null
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float elasticity = 0.1f;
  // Canvas units per wheel notch: about three lines of body text.
  float scrollSensitivity = 150.0f;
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
  // Natural direction: the wheel turned up (positive) moves toward the top.
  void OnScroll(const PointerData&, float wheelY) override;
  bool CatchMotion() override;
  // Moves the content at once so the item (inside it) lies within the
  // viewport, margin canvas units clear of its edges where it fits.
  void ScrollIntoView(const RectTransform& item, float margin = 24);
  void Update() override;
  void OnDisable() override;
  // Called by the UI system's layout pass: when the content or the viewport
  // changed size, the content is put back within bounds at once.
  void ClampAfterLayout();

 protected:
  RectTransform* ViewRect() const;
  // How far the content (moved by delta) lies beyond the bounds, per axis;
  // adding it brings the content back.
  Vector2 CalculateOffset(Vector2 delta) const;
  void MoveContent(Vector2 delta);
  void NotifyIfMoved();
  Vector2 velocity_{};
  bool dragging_ = false;
  Vector2 dragStartPointer_{};
  Vector2 dragStartContent_{};
  Vector2 lastContentPosition_{};
  Vector2 lastNotified_{-1, -1};
  Vector2 lastContentSize_{-1, -1};
  Vector2 lastViewSize_{-1, -1};
  bool hasLastPosition_ = false;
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
// each as wide as the viewport, laid side by side (it sets the content's and
// the panels' rectangles). It comes to rest with one panel centred and then
// raises OnPanelCentered(new, previous) when that panel differs from the one
// centred before, whatever moved it. Its previous and next buttons can be
// pressed only while there is a panel that way. Each frame it calls every effect for
// every panel with the panel's displacement from the centre.
class ScrollSnap : public Component, public PointerHandler {
 public:
  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;  // own rect when null
  Button* prevButton = nullptr;
  Button* nextButton = nullptr;
  float snapSpeed = 12.0f;  // approach rate per second
  bool dragEnabled = true;
  // A release faster than this (canvas units per second) moves on by one
  // panel even when the drag did not reach half way.
  float flickVelocity = 600.0f;
  std::vector<std::shared_ptr<ScrollItemEffect>> effects;
  Event<int, int> OnPanelCentered;

  void GoToPanel(int index);
  void NextPanel();
  void PreviousPanel();
  int CurrentPanel() const { return centred_; }
  int TargetPanel() const { return target_; }
  int PanelCount() const;
  bool IsMoving() const;

  // Scroll position in panels (0 = first panel centred).
  float Position() const { return position_; }

  bool HandlesDrag() const override { return dragEnabled; }
  void OnBeginDrag(const PointerData&) override;
  void OnDrag(const PointerData&) override;
  void OnEndDrag(const PointerData&) override;
  void Wake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  // Sizes and places the content and the panels; the layout pass calls it.
  void ArrangePanels();

 private:
  float PanelWidth() const;
  RectTransform* ViewRect() const;
  void ApplyPosition();
  void ApplyEffects();
  void FinishDrag(bool allowFlick);
  int centred_ = 0;
  int target_ = 0;
  bool dragging_ = false;
  bool moving_ = false;
  float dragVelocity_ = 0;  // panels per second
  float position_ = 0;
  float lastPosition_ = 0;
  float dragStartPosition_ = 0;
  float dragStartX_ = 0;
  int dragStartPanel_ = 0;
};

// Turns a horizontal drag across its object into one step: a drag that
// ends farther than threshold canvas units to the left raises onSwipe(+1)
// (show the next), to the right onSwipe(-1). A drag that starts out more
// vertical than horizontal is handed on to the next drag handler above it
// (the page's scroll view), so the page still scrolls from here.
class SwipeArea : public Component, public PointerHandler {
 public:
  float threshold = 80;
  UiEvent<int> onSwipe;
  bool HandlesDrag() const override { return true; }
  void OnBeginDrag(const PointerData&) override;
  void OnDrag(const PointerData&) override;
  void OnEndDrag(const PointerData&) override;

 private:
  Component* handedTo_ = nullptr;
  bool swiping_ = false;
};

enum class FitMode { Unconstrained, PreferredSize };

// Sizes its rectangle (per axis set to PreferredSize, keeping its anchors and
// pivot) to the preferred size of a layout group on its object, else of a
// label there (height at the current width). Switched off it leaves the size
// alone; switched on it lays out anew.
class ContentSizeFitter : public Component {
 public:
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::PreferredSize;
  void OnEnable() override;
};

// Preferred sizes a layout group uses for a child instead of its rect (-1:
// none). A positive flexible size takes that share of the room left along
// the group's axis.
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

// Arranges active children in a column (vertical) or row, top/left first,
// re-anchoring them to its top-left corner. A child's size along an axis is
// its LayoutElement's preferred size, else what its own size fitter gives,
// else (heights) its label's preferred height, else, when the group controls
// that axis, its preferred size, else its current size. Controlling the cross
// axis stretches children across. The layout pass runs every frame.
class LayoutGroup : public Component {
 public:
  Padding padding;
  float spacing = 0;
  bool controlChildWidth = true;  // children stretched across
  bool controlChildHeight = false;
  TextAlign childAlignment = TextAlign::Top;
  virtual Axis axis() const = 0;
  bool Controls(Axis a) const {
    return a == Axis::Horizontal ? controlChildWidth : controlChildHeight;
  }
  // Preferred size along both axes at the current cross size.
  Vector2 PreferredSize() const;
  // Sizes and places the children now (widths first, then heights).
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

// A column of many rows of one height in a scroll view's content that keeps
// objects only for the rows in view (and one either side): a row scrolled
// out is handed over to one scrolled in and bound to it anew. It sizes the
// content to hold every row. Objects of their own (not recycled) can sit
// between rows. Rows are placed top-down and stretched across, inside the
// padding; the layout pass binds and places them every frame, so a row is
// drawn, laid out and hit-tested only while it can be seen.
class RecyclingColumn : public Component {
 public:
  ScrollRect* scroll = nullptr;  // the view whose content holds the rows
  Padding padding;
  float spacing = 0;
  float rowHeight = 100;
  int count = 0;
  // Makes a new row object under the content (as more rows are needed).
  std::function<GameObject&(GameObject& content)> makeRow;
  // Shows row index in a row object (a new one or one handed over).
  std::function<void(GameObject& row, int index)> bindRow;

  // Places an object of the content before row beforeRow (count: after the
  // last row) at the height it has (its own size fitter may change it); it
  // is never recycled or hidden.
  void AddFixed(GameObject& object, int beforeRow);
  // Distance from the content's top to the top of a row.
  float RowTop(int index) const;
  float ContentHeight() const;
  // The row object showing index, or null when that row is not in view.
  GameObject* RowObject(int index) const;
  // Binds and places the rows in view now.
  void Refresh();
  // Binds and places the row showing index now, in view or not, and keeps it
  // bound until another row is revealed: the keyboard's focus moves to rows
  // not in view this way, and the row it is on is never handed over.
  GameObject* Reveal(int index);
  // The index of the bound row that object is (or is inside), or -1.
  int IndexOf(const GameObject& object) const;

 private:
  struct Fixed {
    GameObject* object;
    int beforeRow;
  };
  static float HeightOf(const GameObject& object);
  float FixedAbove(int index) const;
  // Puts an object at top, stretched across inside the padding; a height
  // below zero keeps the one it has.
  void PlaceRow(GameObject& row, float top, float height) const;
  std::vector<Fixed> fixed_;  // by beforeRow
  std::map<int, GameObject*> bound_;
  std::vector<GameObject*> spare_;  // inactive, ready for a row
  int pinned_ = -1;                 // the revealed row, bound even out of view
};

// A hit area that takes taps (and so blocks what lies beneath) while enabled
// (Component::enabled()). Its box is size (x, y) centred on its rectangle's
// centre moved by center; z is depth.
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

class TweenRunner;

enum class CursorShape { Arrow, Hand };

// How the keyboard's focus is shown: a ring around the focused control,
// gap canvas units outside it.
struct FocusRingStyle {
  // The app's gold stands out on every surface and on the green buttons alike.
  Color color = Theme::kAccent;
  float thickness = 8;
  float gap = 6;
  float cornerRadius = Theme::kButtonRadius;  // used when the control's graphic has none
};

// Per-frame UI work: pointer dispatch, layout, rendering, tweens. One per
// engine; registered as a frame system. Make it before the scene, so that
// every canvas finds it when it wakes.
class UiSystem : public FrameSystem {
 public:
  static constexpr float kReferenceWidth = 1080;
  static constexpr float kReferenceHeight = 1920;
  // Pointer travel (output pixels) that turns a press into a drag.
  static constexpr float kDragThresholdPixels = 10;
  // Presses are ignored for this long (game time) after a screen change, as
  // mobile toolkits do, so a double tap never acts on the screen its first
  // tap opened.
  static constexpr double kScreenChangeHoldSeconds = 0.3;
  // What shows where no graphic is drawn: the app's background.
  static constexpr Color kBackground = Theme::kBackground;

  explicit UiSystem(Engine& engine);
  ~UiSystem() override;
  // The UI system of the engine, or nullptr: asked of the engine itself, so
  // there is no process-wide table of systems.
  static UiSystem* Of(Engine& engine);

  // Dispatches the frame's pointer events (output pixels, top-left origin),
  // then the keys: Tab / Shift+Tab and the arrows move the focus among the
  // controls of the topmost layer, Enter and Space press the focused one,
  // and the back key goes to the topmost layer (see BackKeyHandler).
  void ProcessInput(Input& input) override;

  // The control under the resting pointer that would act on a press, or
  // null; and the cursor the window shows for it.
  Selectable* Hovered() const { return hovered_; }
  CursorShape Cursor() const { return cursor_; }

  // Keyboard focus. Only controls of the topmost layer take it (those of the
  // layer that gets the back key, or of the whole scene when none does) that
  // are active, interactable and not covered by anything above them; the
  // order is reading order, row by row from the top. A press of the pointer
  // hides the ring until a key moves the focus again.
  std::vector<Selectable*> FocusableControls() const;
  Selectable* Focused() const { return focused_; }
  bool FocusVisible() const { return focusVisible_ && focused_; }
  // Focuses the control (null clears), brings it into view in its scroll
  // view, and shows the ring.
  void SetFocus(Selectable* control);
  FocusRingStyle focusRing;
  // A control going away drops the pointer's and the keyboard's hold on it.
  void Forget(const Component* control);
  // A screen or layer appeared or went: presses begun from now until
  // kScreenChangeHoldSeconds have passed are ignored.
  void HoldInputAfterScreenChange();
  bool InputHeld() const;
  // The object whose back-key handlers get the next press, or null.
  GameObject* TopmostBackKeyLayer() const;
  // Steps tweens by the frame's time, then runs the layout pass.
  void Layout() override;
  // Draws every active canvas through services().render (nothing without
  // one): background, canvases by sortOrder, in hierarchy order within each.
  // When skipping unchanged frames, a frame whose draw calls equal those of
  // the frame on show is not drawn (nor presented) again.
  void Render() override;
  void Invalidate() override;
  // Off by default: every Render draws. The window turns it on.
  void SetSkipUnchangedFrames(bool value);
  // Frames drawn on the device since the system was made.
  long DrawnFrameCount() const;
  // Fitters and groups (widths top-down, then heights), snap panels, scroll
  // bounds. Layout() and, when marked dirty, Render() run it.
  void RunLayoutPass();

  // Raised at the end of every layout pass, once the frame's rectangles are
  // final, for components that adjust to them.
  Event<> OnLayoutDone;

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
  // Canvases by draw order (lowest sortOrder first).
  std::vector<Canvas*> CanvasesInDrawOrder() const;

  // Texts laid out since start; unchanged frames lay out none.
  static long TextLayoutCount();

  TweenRunner& tweens();
  Engine& engine() const { return engine_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  void UpdateHover();
  void MoveFocus(const KeyPress& key);
  void KeepFocusOnTopLayer();
  void DrawFocusRing(RenderDevice& device);

  Engine& engine_;
  bool layoutDirty_ = true;
  Selectable* hovered_ = nullptr;
  Selectable* focused_ = nullptr;
  bool focusVisible_ = false;
  CursorShape cursor_ = CursorShape::Arrow;
  double heldSince_ = -1;  // game time of the latest screen change; -1 none
};

// The draw context graphics receive: the device, the system's scale, and the
// graphic's rectangle in canvas units (unrotated, centred where the rotated
// rectangle's centre lies) with its rotation.
class UiRenderContext {
 public:
  UiRenderContext(RenderDevice& device, const UiSystem& system) : device(device), system(system) {}
  RenderDevice& device;
  const UiSystem& system;
  UiRect rect{};
  float rotationDeg = 0;  // counter-clockwise
  PixelBox ToPixels(const UiRect& r) const { return system.CanvasToScreen(r); }
  float Scale() const { return system.Scale(); }
};

}  // namespace Platform
