#include <algorithm>
#include <cmath>
#include <functional>

#include "toolkit/tween.h"
#include "toolkit/ui.h"
#include "toolkit/ui_internal.h"

namespace Platform {

using UiDetail::CanvasFrame;
using UiDetail::WorldFrame;

namespace {

template <typename T>
T* EnabledComponent(const GameObject& object) {
  for (const auto& c : object.components()) {
    if (auto* t = dynamic_cast<T*>(c.get()); t && t->enabled()) return t;
  }
  return nullptr;
}

// The frame a child's graphics use, given its parent's.
WorldFrame FrameFor(const GameObject& child, const WorldFrame& parent) {
  if (child.GetComponent<Canvas>()) return CanvasFrame();
  if (auto* rt = child.GetComponent<RectTransform>()) return UiDetail::ChildFrame(*rt, parent);
  return parent;
}

bool HitsCollider(const BoxCollider& collider, const WorldFrame& frame, Vector2 p) {
  const Vector2 q = frame.Inverse(p);
  const float cx = frame.rect.x + frame.rect.width / 2 + collider.center.x;
  const float cy = frame.rect.y + frame.rect.height / 2 + collider.center.y;
  return std::abs(q.x - cx) <= std::abs(collider.size.x) / 2 &&
         std::abs(q.y - cy) <= std::abs(collider.size.y) / 2;
}

// Topmost target in an object's subtree: later children above earlier ones,
// children above their parent.
GameObject* HitObject(GameObject& object, const WorldFrame& frame, Vector2 p) {
  if (!object.activeInHierarchy()) return nullptr;
  const bool masked = EnabledComponent<RectMask>(object) && object.GetComponent<RectTransform>();
  if (!masked || frame.Contains(p)) {
    const auto& children = object.children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
      GameObject& child = **it;
      if (!child.activeInHierarchy()) continue;
      if (child.GetComponent<Canvas>()) continue;  // hit as a canvas of its own
      if (GameObject* hit = HitObject(child, FrameFor(child, frame), p)) return hit;
    }
  }
  for (const auto& c : object.components()) {
    if (!c->enabled()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c.get())) {
      if (g->raycastTarget && frame.Contains(p)) return &object;
    } else if (auto* collider = dynamic_cast<BoxCollider*>(c.get())) {
      if (HitsCollider(*collider, frame, p)) return &object;
    }
  }
  return nullptr;
}

PixelBox Intersect(const PixelBox& a, const PixelBox& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width);
  const float y1 = std::min(a.y + a.height, b.y + b.height);
  return PixelBox{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Overlaps(const PixelBox& a, const PixelBox& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

struct UiSystem::Impl {
  explicit Impl(Engine& engine) : tweens(&engine.time()) {}

  std::vector<Canvas*> canvases;  // registration order
  TweenRunner tweens;

  // What the output shows, so an equal frame is not drawn again.
  UiDetail::FrameRecorder recorder;
  bool skipUnchanged = false;
  bool shown = false;  // false: the output shows nothing known
  std::uint64_t shownFingerprint = 0;
  long drawnFrames = 0;

  // The pointer's gesture, from press to release. Handlers are components
  // that implement PointerHandler; they are looked up again in the scene
  // before each call, since a handler may go away during a gesture.
  struct Gesture {
    bool down = false;
    bool dragging = false;
    Vector2 pressPosition{};
    Vector2 lastPosition{};
    Component* press = nullptr;
    Component* drag = nullptr;
    // Each handler's lifetime: a handler may go away during a gesture.
    std::weak_ptr<void> pressAlive, dragAlive;
  } gesture;

  // Where the pointer rests, while it is over the window.
  bool pointerKnown = false;
  Vector2 pointer{};
};

UiSystem::UiSystem(Engine& engine) : impl_(std::make_unique<Impl>(engine)), engine_(engine) {
  engine_.AddSystem(this);
}

UiSystem::~UiSystem() {
  engine_.RemoveSystem(this);
}

UiSystem* UiSystem::Of(Engine& engine) {
  return engine.FindSystem<UiSystem>();
}

TweenRunner& UiSystem::tweens() {
  return impl_->tweens;
}

long UiSystem::TextLayoutCount() {
  return UiDetail::TextLayoutCounter();
}

// ---- Canvases ----

void UiSystem::RegisterCanvas(Canvas* canvas) {
  auto& list = impl_->canvases;
  if (canvas && std::find(list.begin(), list.end(), canvas) == list.end()) list.push_back(canvas);
}

void UiSystem::UnregisterCanvas(Canvas* canvas) {
  auto& list = impl_->canvases;
  list.erase(std::remove(list.begin(), list.end(), canvas), list.end());
}

std::vector<Canvas*> UiSystem::CanvasesInDrawOrder() const {
  std::vector<Canvas*> order = impl_->canvases;
  std::stable_sort(order.begin(), order.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return order;
}

void Canvas::Wake() {
  if (auto* ui = UiSystem::Of(engine())) ui->RegisterCanvas(this);
}

void Canvas::OnDestroy() {
  if (auto* ui = UiSystem::Of(engine())) ui->UnregisterCanvas(this);
}

// ---- Output mapping ----

float UiSystem::Scale() const {
  RenderDevice* device = engine_.services().render;
  if (!device) return 1;
  const float s =
      std::min(device->OutputWidth() / kReferenceWidth, device->OutputHeight() / kReferenceHeight);
  return s > 0 ? s : 1;
}

namespace {

Vector2 LetterboxOffset(const RenderDevice* device, float scale) {
  if (!device) return {};
  return {(device->OutputWidth() - UiSystem::kReferenceWidth * scale) / 2,
          (device->OutputHeight() - UiSystem::kReferenceHeight * scale) / 2};
}

}  // namespace

Vector2 UiSystem::ScreenToCanvas(float px, float py) const {
  const float s = Scale();
  const Vector2 offset = LetterboxOffset(engine_.services().render, s);
  return {(px - offset.x) / s, kReferenceHeight - (py - offset.y) / s};
}

PixelBox UiSystem::CanvasToScreen(const UiRect& rect) const {
  const float s = Scale();
  const Vector2 offset = LetterboxOffset(engine_.services().render, s);
  return PixelBox{offset.x + rect.x * s, offset.y + (kReferenceHeight - rect.yMax()) * s,
                  rect.width * s, rect.height * s};
}

// ---- Raycast ----

GameObject* UiSystem::Raycast(Vector2 canvasPoint) const {
  const auto order = CanvasesInDrawOrder();
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Canvas* canvas = *it;
    if (!canvas->isActiveAndEnabled()) continue;
    if (GameObject* hit = HitObject(canvas->gameObject(), CanvasFrame(), canvasPoint)) return hit;
  }
  return nullptr;
}

// ---- Input ----

namespace {

using HandlerTest = bool (*)(const PointerHandler&);

bool ClickTest(const PointerHandler& h) {
  return h.HandlesClick();
}
bool DragTest(const PointerHandler& h) {
  return h.HandlesDrag();
}
bool ScrollTest(const PointerHandler& h) {
  return h.HandlesScroll();
}

// The first enabled ancestor-or-self component that handles the call.
Component* FindHandler(GameObject* from, HandlerTest test) {
  for (GameObject* o = from; o; o = o->parent()) {
    for (const auto& c : o->components()) {
      auto* handler = dynamic_cast<PointerHandler*>(c.get());
      if (handler && c->isActiveAndEnabled() && test(*handler)) return c.get();
    }
  }
  return nullptr;
}

void Call(const char* what, Component* c, const std::function<void(PointerHandler&)>& body) {
  auto* handler = dynamic_cast<PointerHandler*>(c);
  if (!handler) return;
  Engine::Guard(what, [&] { body(*handler); });
}

}  // namespace

void UiSystem::ProcessInput(Input& input) {
  auto& g = impl_->gesture;
  // A handler still in the scene and able to take input.
  auto live = [](Component* c, const std::weak_ptr<void>& alive) {
    return c && !alive.expired() && !c->destroyed() && c->isActiveAndEnabled();
  };
  auto endGesture = [&](const PointerData& data) {
    if (g.dragging && live(g.drag, g.dragAlive)) {
      Call("OnEndDrag", g.drag, [&](PointerHandler& h) { h.OnEndDrag(data); });
    } else if (!g.dragging && live(g.press, g.pressAlive)) {
      Call("OnPointerUp", g.press, [&](PointerHandler& h) { h.OnPointerUp(data); });
    }
    g = Impl::Gesture{};
  };

  for (const PointerEvent& e : input.PointerEvents()) {
    if (e.type == PointerEventType::Leave) {
      impl_->pointerKnown = false;
      continue;
    }
    const Vector2 p = ScreenToCanvas(e.x, e.y);
    impl_->pointerKnown = true;
    impl_->pointer = p;
    PointerData data{p, g.pressPosition, {p.x - g.lastPosition.x, p.y - g.lastPosition.y}};
    switch (e.type) {
      case PointerEventType::Down: {
        if (g.down) endGesture(data);
        // The pointer took over: the ring goes until a key brings it back.
        focusVisible_ = false;
        // A press right after a screen change was meant for the screen that
        // went; its release and moves are dropped with it.
        if (InputHeld()) break;
        g.down = true;
        g.pressPosition = g.lastPosition = p;
        data = PointerData{p, p, {}};
        GameObject* target = Raycast(p);
        g.press = FindHandler(target, ClickTest);
        g.drag = FindHandler(target, DragTest);
        if (g.press) g.pressAlive = g.press->Lifetime();
        if (g.drag) g.dragAlive = g.drag->Lifetime();
        if (live(g.drag, g.dragAlive)) {
          bool caught = false;
          Call("CatchMotion", g.drag, [&](PointerHandler& h) { caught = h.CatchMotion(); });
          if (caught) g.press = nullptr;
        }
        if (g.press)
          Call("OnPointerDown", g.press, [&](PointerHandler& h) { h.OnPointerDown(data); });
        break;
      }
      case PointerEventType::Move: {
        if (!g.down) break;
        if (!g.dragging) {
          const float dx = p.x - g.pressPosition.x, dy = p.y - g.pressPosition.y;
          const float threshold = kDragThresholdPixels / Scale();
          if (std::sqrt(dx * dx + dy * dy) > threshold && live(g.drag, g.dragAlive)) {
            g.dragging = true;
            // The drag takes the gesture over: the press ends without a click.
            if (live(g.press, g.pressAlive)) {
              Call("OnPointerUp", g.press, [&](PointerHandler& h) { h.OnPointerUp(data); });
            }
            g.press = nullptr;
            g.pressAlive.reset();
            const PointerData begin{p, g.pressPosition, {dx, dy}};
            Call("OnBeginDrag", g.drag, [&](PointerHandler& h) { h.OnBeginDrag(begin); });
          }
        }
        if (g.dragging && live(g.drag, g.dragAlive)) {
          Call("OnDrag", g.drag, [&](PointerHandler& h) { h.OnDrag(data); });
        }
        g.lastPosition = p;
        break;
      }
      case PointerEventType::Up: {
        if (!g.down) break;
        if (g.dragging) {
          endGesture(data);
          break;
        }
        Component* press = g.press;
        const std::weak_ptr<void> pressAlive = g.pressAlive;
        g = Impl::Gesture{};
        if (!live(press, pressAlive)) break;
        Call("OnPointerUp", press, [&](PointerHandler& h) { h.OnPointerUp(data); });
        if (live(press, pressAlive) && FindHandler(Raycast(p), ClickTest) == press) {
          Call("OnPointerClick", press, [&](PointerHandler& h) { h.OnPointerClick(data); });
        }
        break;
      }
      case PointerEventType::Wheel: {
        const PointerData wheel{p, p, {}};
        if (Component* target = FindHandler(Raycast(p), ScrollTest)) {
          Call("OnScroll", target, [&](PointerHandler& h) { h.OnScroll(wheel, e.wheelY); });
        }
        break;
      }
      case PointerEventType::Leave:
        break;
    }
  }
  UpdateHover();

  if (focusVisible_) KeepFocusOnTopLayer();
  for (const KeyPress& key : input.KeyPresses()) {
    switch (key.key) {
      case Key::Tab:
      case Key::Up:
      case Key::Down:
      case Key::Left:
      case Key::Right:
        MoveFocus(key);
        break;
      case Key::Enter:
      case Key::Space: {
        // Held like a press after a screen change, for the same reason.
        if (!focused_ || InputHeld()) break;
        if (!focusVisible_) {
          focusVisible_ = true;  // first show where the key would act
          break;
        }
        Selectable* control = focused_;
        Engine::Guard("Submit", [control] { control->Submit(); });
        break;
      }
      case Key::Escape:
      case Key::Other:
        break;
    }
  }

  if (!input.GetKeyDown(Key::Escape)) return;
  GameObject* layer = TopmostBackKeyLayer();
  if (!layer) return;
  std::vector<Component*> handlers;
  for (const auto& c : layer->components()) {
    if (dynamic_cast<BackKeyHandler*>(c.get()) && c->isActiveAndEnabled())
      handlers.push_back(c.get());
  }
  for (Component* c : handlers) {
    // An earlier handler may have hidden the layer (nothing is freed before
    // the frame ends).
    if (c->destroyed() || !c->isActiveAndEnabled()) continue;
    Engine::Guard("OnBackKey", [c] { dynamic_cast<BackKeyHandler*>(c)->OnBackKey(); });
  }
}

void UiSystem::UpdateHover() {
  const auto& g = impl_->gesture;
  Selectable* hovered = nullptr;
  CursorShape cursor = CursorShape::Arrow;
  if (impl_->pointerKnown && !g.dragging) {
    const Vector2 p = impl_->pointer;
    if (Component* handler = FindHandler(Raycast(p), ClickTest)) {
      if (dynamic_cast<PointerHandler*>(handler)->ShowsHandAt(p)) cursor = CursorShape::Hand;
      auto* control = dynamic_cast<Selectable*>(handler);
      if (control && control->interactable()) hovered = control;
    }
  }
  cursor_ = cursor;
  if (hovered == hovered_) return;
  if (hovered_) hovered_->SetHovered(false);
  hovered_ = hovered;
  if (hovered_) hovered_->SetHovered(true);
}

void UiSystem::Forget(const Component* control) {
  if (hovered_ == control) hovered_ = nullptr;
  if (focused_ == control) focused_ = nullptr;
  auto& g = impl_->gesture;
  if (g.press == control) g.press = nullptr;
}

namespace {

// The part of an object's rectangle its masks (and the canvas) let show.
UiRect VisiblePart(const RectTransform& rt) {
  UiRect r = rt.WorldRect();
  auto clip = [&r](const UiRect& by) {
    const float x0 = std::max(r.x, by.x), y0 = std::max(r.y, by.y);
    const float x1 = std::min(r.xMax(), by.xMax()), y1 = std::min(r.yMax(), by.yMax());
    r = UiRect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  };
  clip(UiRect{0, 0, UiSystem::kReferenceWidth, UiSystem::kReferenceHeight});
  for (GameObject* o = rt.gameObject().parent(); o; o = o->parent()) {
    if (!EnabledComponent<RectMask>(*o)) continue;
    if (auto* mask = o->GetComponent<RectTransform>()) clip(mask->WorldRect());
  }
  return r;
}

ScrollRect* ScrollViewAbove(const GameObject& object) {
  for (GameObject* o = object.parent(); o; o = o->parent()) {
    if (auto* scroll = EnabledComponent<ScrollRect>(*o)) return scroll;
  }
  return nullptr;
}

void CollectSelectables(GameObject& object, std::vector<Selectable*>& out) {
  if (!object.activeInHierarchy()) return;
  for (const auto& c : object.components()) {
    auto* control = dynamic_cast<Selectable*>(c.get());
    if (control && control->enabled() && control->interactable()) out.push_back(control);
  }
  for (const auto& child : object.children()) CollectSelectables(*child, out);
}

Vector2 CentreOf(const Selectable& control) {
  const UiRect r = control.GetComponent<RectTransform>()->WorldRect();
  return {r.x + r.width / 2, r.y + r.height / 2};
}

// Controls whose centres lie this close in height read as one row.
constexpr float kRowTolerance = 48;

}  // namespace

std::vector<Selectable*> UiSystem::FocusableControls() const {
  GameObject* layer = TopmostBackKeyLayer();
  std::vector<Selectable*> all;
  CollectSelectables(layer ? *layer : engine_.Root(), all);
  std::vector<Selectable*> focusable;
  for (Selectable* control : all) {
    auto* rt = control->GetComponent<RectTransform>();
    if (!rt) continue;
    const UiRect shown = VisiblePart(*rt);
    if (shown.width <= 0 || shown.height <= 0) {
      // Scrolled out of sight: focusing it scrolls it back.
      ScrollRect* scroll = ScrollViewAbove(control->gameObject());
      auto* view = scroll ? scroll->GetComponent<RectTransform>() : nullptr;
      if (!view) continue;
      const UiRect viewShown = VisiblePart(*view);
      if (viewShown.width <= 0 || viewShown.height <= 0) continue;
      focusable.push_back(control);
      continue;
    }
    // Covered by something above it (a popup, an ad): not within reach.
    const Vector2 centre{shown.x + shown.width / 2, shown.y + shown.height / 2};
    if (FindHandler(Raycast(centre), ClickTest) != control) continue;
    focusable.push_back(control);
  }
  // Reading order: rows from the top, each from the left.
  std::stable_sort(focusable.begin(), focusable.end(),
                   [](Selectable* a, Selectable* b) { return CentreOf(*a).y > CentreOf(*b).y; });
  for (std::size_t start = 0; start < focusable.size();) {
    std::size_t end = start + 1;
    const float rowY = CentreOf(*focusable[start]).y;
    while (end < focusable.size() && rowY - CentreOf(*focusable[end]).y <= kRowTolerance) ++end;
    std::stable_sort(focusable.begin() + start, focusable.begin() + end,
                     [](Selectable* a, Selectable* b) { return CentreOf(*a).x < CentreOf(*b).x; });
    start = end;
  }
  return focusable;
}

void UiSystem::SetFocus(Selectable* control) {
  focused_ = control;
  focusVisible_ = control != nullptr;
  if (!control) return;
  auto* rt = control->GetComponent<RectTransform>();
  if (ScrollRect* scroll = ScrollViewAbove(control->gameObject()); scroll && rt) {
    scroll->ScrollIntoView(*rt);
  }
}

namespace {

// The recycling column whose row holds the control, and the row's index.
RecyclingColumn* ColumnRowOf(const Selectable& control, int& index) {
  for (const GameObject* o = &control.gameObject(); o && o->parent(); o = o->parent()) {
    if (auto* column = o->parent()->GetComponent<RecyclingColumn>()) {
      index = column->IndexOf(*o);
      return index >= 0 ? column : nullptr;
    }
  }
  return nullptr;
}

bool IsUnder(const GameObject& object, const GameObject& ancestor) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    if (o == &ancestor) return true;
  }
  return false;
}

// The first control of the column's row index, brought in: the rows of a
// column that are not in view have no controls to move to.
Selectable* RevealRow(RecyclingColumn& column, int index) {
  GameObject* row = column.Reveal(index);
  if (!row) return nullptr;
  std::vector<Selectable*> found;
  CollectSelectables(*row, found);
  return found.empty() ? nullptr : found.front();
}

}  // namespace

void UiSystem::MoveFocus(const KeyPress& key) {
  const bool backwards =
      key.key == Key::Up || key.key == Key::Left || (key.key == Key::Tab && key.shift);
  const bool alongColumn = key.key == Key::Tab || key.key == Key::Up || key.key == Key::Down;
  // Leaving a column's rows for a control outside it while rows are left
  // that way: the next row comes into view and takes the focus instead.
  auto throughColumn = [&](Selectable* target) -> Selectable* {
    int index = -1;
    RecyclingColumn* column =
        focused_ && focusVisible_ && alongColumn ? ColumnRowOf(*focused_, index) : nullptr;
    if (!column) return target;
    if (target && IsUnder(target->gameObject(), column->gameObject())) return target;
    const int next = backwards ? index - 1 : index + 1;
    if (next < 0 || next >= column->count) return target;
    Selectable* row = RevealRow(*column, next);
    return row ? row : target;
  };
  const std::vector<Selectable*> controls = FocusableControls();
  if (controls.empty()) {
    focused_ = nullptr;
    return;
  }
  const auto at = std::find(controls.begin(), controls.end(), focused_);
  // The first key after the pointer was in use shows where the focus is
  // (or starts it) rather than moving it at once.
  if (at == controls.end() || !focusVisible_) {
    if (at != controls.end()) {
      SetFocus(focused_);
      return;
    }
    Selectable* start = backwards ? controls.back() : controls.front();
    // Starting backwards on a column's row: its last row, as if every row
    // were there.
    int index = -1;
    if (RecyclingColumn* column = backwards ? ColumnRowOf(*start, index) : nullptr) {
      if (Selectable* last = RevealRow(*column, column->count - 1)) start = last;
    }
    SetFocus(start);
    return;
  }
  const std::size_t index = static_cast<std::size_t>(at - controls.begin());
  if (key.key == Key::Tab) {
    const std::size_t n = controls.size();
    SetFocus(throughColumn(controls[key.shift ? (index + n - 1) % n : (index + 1) % n]));
    return;
  }
  // Arrows: the nearest control ahead in that direction, straight ahead
  // counting for more than off to the side.
  Vector2 dir{};
  if (key.key == Key::Up) dir = {0, 1};
  if (key.key == Key::Down) dir = {0, -1};
  if (key.key == Key::Left) dir = {-1, 0};
  if (key.key == Key::Right) dir = {1, 0};
  const Vector2 from = CentreOf(*focused_);
  Selectable* best = nullptr;
  float bestScore = 0;
  for (Selectable* control : controls) {
    if (control == focused_) continue;
    const Vector2 c = CentreOf(*control);
    const float dx = c.x - from.x, dy = c.y - from.y;
    const float ahead = dx * dir.x + dy * dir.y;
    if (ahead <= 1) continue;
    const float aside = std::abs(dx * dir.y - dy * dir.x);
    const float score = ahead + 2 * aside;
    if (!best || score < bestScore) {
      best = control;
      bestScore = score;
    }
  }
  if (Selectable* target = throughColumn(best)) SetFocus(target);
}

void UiSystem::KeepFocusOnTopLayer() {
  const std::vector<Selectable*> controls = FocusableControls();
  if (std::find(controls.begin(), controls.end(), focused_) != controls.end()) return;
  // The focused control went or a layer came over it: the new top layer's
  // first control takes the focus, so the keyboard user is never stranded.
  focused_ = controls.empty() ? nullptr : controls.front();
  if (focused_) SetFocus(focused_);
}

void UiSystem::HoldInputAfterScreenChange() {
  heldSince_ = engine_.time().time;
}

bool UiSystem::InputHeld() const {
  return heldSince_ >= 0 && engine_.time().time - heldSince_ < kScreenChangeHoldSeconds;
}

namespace {

bool IsBackKeyLayer(const GameObject& object) {
  for (const auto& c : object.components()) {
    if (dynamic_cast<BackKeyHandler*>(c.get()) && c->isActiveAndEnabled()) return true;
  }
  return false;
}

// Pre-order, so within one canvas a later object lies above an earlier one;
// objects under no canvas lie below every canvas.
void FindTopmostLayer(GameObject& object, int rank, const std::vector<Canvas*>& drawOrder,
                      GameObject*& best, int& bestRank) {
  if (!object.activeInHierarchy()) return;
  if (auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->enabled()) {
    const auto it = std::find(drawOrder.begin(), drawOrder.end(), canvas);
    if (it != drawOrder.end()) rank = static_cast<int>(it - drawOrder.begin());
  }
  if (rank >= bestRank && IsBackKeyLayer(object)) {
    best = &object;
    bestRank = rank;
  }
  for (const auto& child : object.children())
    FindTopmostLayer(*child, rank, drawOrder, best, bestRank);
}

}  // namespace

GameObject* UiSystem::TopmostBackKeyLayer() const {
  GameObject* best = nullptr;
  int bestRank = -1;
  FindTopmostLayer(engine_.Root(), -1, CanvasesInDrawOrder(), best, bestRank);
  return best;
}

// ---- Layout ----

void UiSystem::Layout() {
  impl_->tweens.Step(engine_.time().deltaTime);
  if (impl_->tweens.AnyVisible()) engine_.RequestFrame();
  RunLayoutPass();
}

void UiSystem::RunLayoutPass() {
  UiDetail::LayoutScene(engine_.Root());
  layoutDirty_ = false;
  OnLayoutDone.Invoke();
}

// ---- Render ----

namespace {

class CanvasPainter {
 public:
  CanvasPainter(RenderDevice& device, const UiSystem& system, PixelBox canvasBox)
      : ctx_(device, system) {
    clips_.push_back(canvasBox);
  }

  void Paint(GameObject& object, const WorldFrame& frame) {
    if (!object.activeInHierarchy()) return;
    for (const auto& c : object.components()) {
      auto* graphic = dynamic_cast<Graphic*>(c.get());
      if (!graphic || !graphic->enabled()) continue;
      // Text may run outside its rect, so only other graphics are culled.
      if (!dynamic_cast<Label*>(graphic) &&
          !Overlaps(ctx_.ToPixels(frame.Bounds()), clips_.back())) {
        continue;
      }
      ctx_.rect = frame.PlacedRect();
      ctx_.rotationDeg = frame.angleDeg;
      if (auto* image = dynamic_cast<Image*>(graphic); image && image->coverMargins &&
                                                       image->sprite.empty() && !frame.Rotated() &&
                                                       clips_.size() == 1) {
        FillToMargins(*image);
        continue;
      }
      graphic->Draw(ctx_);
    }
    const bool masked = EnabledComponent<RectMask>(object) && object.GetComponent<RectTransform>();
    if (masked) {
      const PixelBox clip = Intersect(clips_.back(), ctx_.ToPixels(frame.Bounds()));
      if (clip.width <= 0 || clip.height <= 0) return;
      clips_.push_back(clip);
      ctx_.device.PushClip(clip);
    }
    const auto& children = object.children();
    for (std::size_t i = FirstUncovered(object, frame); i < children.size(); ++i) {
      GameObject& child = *children[i];
      if (!child.activeInHierarchy()) continue;
      if (child.GetComponent<Canvas>()) continue;  // drawn as a canvas of its own
      Paint(child, FrameFor(child, frame));
    }
    if (masked) {
      clips_.pop_back();
      ctx_.device.PopClip();
    }
  }

 private:
  // The fill, each edge on the canvas's edge moved out to the output's;
  // drawn outside the canvas clip, which is the only one in force here.
  void FillToMargins(const Image& image) {
    const Color c = image.DrawColor();
    if (c.a <= 0) return;
    const PixelBox canvas = clips_.front();
    PixelBox box = ctx_.ToPixels(ctx_.rect);
    if (!Overlaps(box, canvas)) return;  // parked off the canvas, as unseen as before
    constexpr float kSlack = 0.5f;
    float x0 = box.x, y0 = box.y, x1 = box.x + box.width, y1 = box.y + box.height;
    if (x0 <= canvas.x + kSlack) x0 = 0;
    if (y0 <= canvas.y + kSlack) y0 = 0;
    if (x1 >= canvas.x + canvas.width - kSlack) x1 = static_cast<float>(ctx_.device.OutputWidth());
    if (y1 >= canvas.y + canvas.height - kSlack) {
      y1 = static_cast<float>(ctx_.device.OutputHeight());
    }
    box = PixelBox{x0, y0, x1 - x0, y1 - y0};
    ctx_.device.PopClip();
    ctx_.device.FillRect(box, c);
    ctx_.device.PushClip(canvas);
  }

  // Whether the object's own graphics paint every pixel of the clip: an
  // opaque, square, upright fill at least as large (in whole pixels, as the
  // device snaps boxes).
  bool CoversClip(const GameObject& object, const WorldFrame& frame) const {
    if (frame.Rotated()) return false;
    for (const auto& c : object.components()) {
      auto* image = dynamic_cast<const Image*>(c.get());
      if (!image || !image->enabled() || !image->sprite.empty() || image->cornerRadius > 0) {
        continue;
      }
      if (image->DrawColor().a < 1) continue;
      const PixelBox box = ctx_.ToPixels(frame.Bounds());
      const PixelBox& clip = clips_.back();
      return std::lround(box.x) <= std::lround(clip.x) &&
             std::lround(box.y) <= std::lround(clip.y) &&
             std::lround(box.x + box.width) >= std::lround(clip.x + clip.width) &&
             std::lround(box.y + box.height) >= std::lround(clip.y + clip.height);
    }
    return false;
  }

  // The first child worth painting: the last one that covers the clip hides
  // every sibling before it (a page over other pages), so those are skipped
  // with all they hold.
  std::size_t FirstUncovered(const GameObject& object, const WorldFrame& frame) const {
    const auto& children = object.children();
    for (std::size_t i = children.size(); i-- > 0;) {
      const GameObject& child = *children[i];
      if (!child.activeInHierarchy() || child.GetComponent<Canvas>()) continue;
      if (CoversClip(child, FrameFor(child, frame))) return i;
    }
    return 0;
  }

  UiRenderContext ctx_;
  std::vector<PixelBox> clips_;
};

}  // namespace

void UiSystem::DrawFocusRing(RenderDevice& device) {
  if (!FocusVisible()) return;
  auto* rt = focused_->GetComponent<RectTransform>();
  if (!rt || !focused_->isActiveAndEnabled()) return;
  const float gap = focusRing.gap + focusRing.thickness;
  UiRect r = rt->WorldRect();
  r = UiRect{r.x - gap, r.y - gap, r.width + 2 * gap, r.height + 2 * gap};
  float radius = focusRing.cornerRadius;
  if (auto* image = dynamic_cast<Image*>(
          focused_->targetGraphic ? focused_->targetGraphic : focused_->GetComponent<Graphic>());
      image && image->cornerRadius > 0) {
    radius = image->cornerRadius;
  }
  radius = std::min(radius + gap, std::min(r.width, r.height) / 2);
  // Within the masks the control is seen through, widened by the ring, so
  // a ring in a scrolled list never runs over the header above it.
  UiRect clip{0, 0, kReferenceWidth, kReferenceHeight};
  for (GameObject* o = focused_->gameObject().parent(); o; o = o->parent()) {
    if (!EnabledComponent<RectMask>(*o)) continue;
    auto* mask = o->GetComponent<RectTransform>();
    if (!mask) continue;
    const UiRect m = mask->WorldRect();
    const float x0 = std::max(clip.x, m.x), y0 = std::max(clip.y, m.y);
    const float x1 = std::min(clip.xMax(), m.xMax()), y1 = std::min(clip.yMax(), m.yMax());
    clip = UiRect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  if (clip.width <= 0 || clip.height <= 0) return;
  const float s = Scale();
  device.PushClip(CanvasToScreen(clip));
  device.StrokeRoundedRect(CanvasToScreen(r), radius * s, std::max(2.0f, focusRing.thickness * s),
                           focusRing.color);
  device.PopClip();
}

void UiSystem::Render() {
  RenderDevice* device = engine_.services().render;
  if (!device) return;
  if (layoutDirty_) RunLayoutPass();
  auto paint = [this](RenderDevice& target) {
    const PixelBox canvasBox = CanvasToScreen(UiRect{0, 0, kReferenceWidth, kReferenceHeight});
    for (Canvas* canvas : CanvasesInDrawOrder()) {
      if (!canvas->isActiveAndEnabled()) continue;
      target.PushClip(canvasBox);
      CanvasPainter(target, *this, canvasBox).Paint(canvas->gameObject(), CanvasFrame());
      target.PopClip();
    }
    DrawFocusRing(target);
  };
  Impl& m = *impl_;
  if (!m.skipUnchanged) {
    device->BeginFrame(kBackground);
    paint(*device);
    device->EndFrame();
    ++m.drawnFrames;
    return;
  }
  m.recorder.Begin(*device);
  paint(m.recorder);
  const std::uint64_t fingerprint = m.recorder.Fingerprint();
  if (m.shown && fingerprint == m.shownFingerprint) return;
  device->BeginFrame(kBackground);
  m.recorder.Replay();
  device->EndFrame();
  ++m.drawnFrames;
  m.shown = true;
  m.shownFingerprint = fingerprint;
  // Something moved; the next frame shows whether it goes on moving.
  engine_.RequestFrame();
}

void UiSystem::Invalidate() {
  impl_->shown = false;
}

void UiSystem::SetSkipUnchangedFrames(bool value) {
  impl_->skipUnchanged = value;
  impl_->shown = false;
}

long UiSystem::DrawnFrameCount() const {
  return impl_->drawnFrames;
}

}  // namespace Platform
