#pragma once

// Canvases and the per-frame UI system: input, layout, drawing.

#include <memory>
#include <vector>

#include "engine/action.h"
#include "engine/engine.h"
#include "platform/render.h"
#include "toolkit/controls.h"
#include "toolkit/forward.h"
#include "toolkit/rect_transform.h"

namespace Platform {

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
  // The canvas's extent in units: the reference size, or more of it in one
  // direction when the output is wider or taller (the UI system keeps it).
  Vector2 size{1080, 1920};
  void Wake() override;
  void OnDestroy() override;
};

enum class CursorShape { Arrow, Hand };

// How the keyboard's focus is shown: a ring around the focused control,
// gap canvas units outside it.
struct FocusRingStyle {
  // The scene sets the app's colour and radius.
  Color color{1, 1, 1, 1};
  float thickness = 8;
  float gap = 6;
  float cornerRadius = 0;  // used when the control's graphic has none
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
  // What shows where no graphic is drawn (the scene sets the app's background).
  Color background{0, 0, 0, 1};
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
  // While the output cannot be seen (a minimised or hidden window) nothing
  // is drawn; shown again, the next Render draws whatever it shows.
  void SetOutputHidden(bool hidden);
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

  // Output pixels <-> canvas units. The reference size fits the output
  // whole; the canvas takes the rest of a wider or taller output as more
  // room, so nothing is letterboxed.
  Vector2 ScreenToCanvas(float px, float py) const;
  PixelBox CanvasToScreen(const UiRect& rect) const;
  float Scale() const;
  // The canvas's extent in units (at least the reference size), as of the
  // latest input, layout or render; RefreshCanvasSize takes a new one from
  // the output, gives it to every canvas, and asks for a layout pass when it
  // changed (true).
  Vector2 CanvasSize() const { return canvasSize_; }
  bool RefreshCanvasSize();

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
  Vector2 canvasSize_{kReferenceWidth, kReferenceHeight};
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
  UiRenderContext(RenderDevice& target, const UiSystem& ui) : device(target), system(ui) {}
  RenderDevice& device;
  const UiSystem& system;
  UiRect rect{};
  float rotationDeg = 0;  // counter-clockwise
  PixelBox ToPixels(const UiRect& r) const { return system.CanvasToScreen(r); }
  float Scale() const { return system.Scale(); }
};

}  // namespace Platform
