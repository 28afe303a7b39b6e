// Keyboard focus: what can take it, the arrow keys' moves, the back key's layers.

#include <algorithm>
#include <cmath>
#include <functional>

#include "toolkit/ui_system.h"
#include "toolkit/ui_system_impl.h"

namespace Platform {

using UiDetail::CanvasFrame;
using UiDetail::ClickTest;
using UiDetail::EnabledComponent;
using UiDetail::FindHandler;
using UiDetail::FrameFor;
using UiDetail::WorldFrame;

namespace {

// The part of an object's rectangle its masks (and the canvas) let show.
UiRect VisiblePart(const RectTransform& rt) {
  UiRect r = rt.WorldRect();
  auto clip = [&r](const UiRect& by) {
    const float x0 = std::max(r.x, by.x), y0 = std::max(r.y, by.y);
    const float x1 = std::min(r.xMax(), by.xMax()), y1 = std::min(r.yMax(), by.yMax());
    r = UiRect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  };
  clip(UiDetail::CanvasRectOf(rt.gameObject()));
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

}  // namespace Platform
