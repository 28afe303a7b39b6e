#include <algorithm>
#include <unordered_map>

#include "toolkit/ui.h"
#include "toolkit/ui_internal.h"

namespace Platform {

namespace UiDetail {

namespace {

float SizeOn(const UiRect& r, Axis axis) {
  return axis == Axis::Horizontal ? r.width : r.height;
}

bool Fits(const ContentSizeFitter& fitter, Axis axis) {
  return (axis == Axis::Horizontal ? fitter.horizontalFit : fitter.verticalFit) ==
         FitMode::PreferredSize;
}

float PreferredOf(const LayoutElement& e, Axis axis) {
  return axis == Axis::Horizontal ? e.preferredWidth : e.preferredHeight;
}

float FlexibleOf(const LayoutElement* e, Axis axis) {
  if (!e) return 0;
  return std::max(0.0f, axis == Axis::Horizontal ? e->flexibleWidth : e->flexibleHeight);
}

// Puts a child at pos (from the group's left or top edge) with size, anchored
// to the group's left or top edge.
void PlaceChild(RectTransform& rt, Axis axis, float pos, float size) {
  if (axis == Axis::Horizontal) {
    rt.anchorMin.x = rt.anchorMax.x = 0;
    rt.sizeDelta.x = size;
    rt.anchoredPosition.x = pos + rt.pivot.x * size;
  } else {
    rt.anchorMin.y = rt.anchorMax.y = 1;
    rt.sizeDelta.y = size;
    rt.anchoredPosition.y = -(pos + (1 - rt.pivot.y) * size);
  }
}

}  // namespace

// Preferred sizes are worked out from the leaves up, on demand, and kept for
// one axis pass; sizes are then set from the root down.
class LayoutSolver {
 public:
  void NewAxisPass() { memo_.clear(); }

  float Preferred(const GameObject& object, Axis axis) {
    auto found = memo_.find(&object);
    if (found != memo_.end()) return found->second;
    float value = SizeOn(FrameOfObject(&object).rect, axis);
    if (auto* element = EnabledComponent<LayoutElement>(object);
        element && PreferredOf(*element, axis) >= 0) {
      value = PreferredOf(*element, axis);
    } else if (auto* group = EnabledComponent<LayoutGroup>(object)) {
      value = GroupPreferred(*group, axis);
    } else if (auto* label = EnabledComponent<Label>(object)) {
      value = axis == Axis::Horizontal ? label->PreferredWidth()
                                       : label->PreferredHeight(FrameOfObject(&object).rect.width);
    }
    memo_[&object] = value;
    return value;
  }

  // The size a group gives a child along an axis.
  float Used(const GameObject& child, Axis axis, const LayoutGroup& group) {
    if (auto* element = EnabledComponent<LayoutElement>(child);
        element && PreferredOf(*element, axis) >= 0) {
      return PreferredOf(*element, axis);
    }
    auto* fitter = EnabledComponent<ContentSizeFitter>(child);
    const bool textHeight = axis == Axis::Vertical && EnabledComponent<Label>(child) &&
                            !EnabledComponent<LayoutGroup>(child);
    if ((fitter && Fits(*fitter, axis)) || textHeight || group.Controls(axis)) {
      return Preferred(child, axis);
    }
    return SizeOn(FrameOfObject(&child).rect, axis);
  }

  static std::vector<GameObject*> LayoutChildren(const LayoutGroup& group) {
    std::vector<GameObject*> out;
    for (const auto& child : group.gameObject().children()) {
      if (!child->activeSelf() || !child->GetComponent<RectTransform>()) continue;
      if (auto* e = EnabledComponent<LayoutElement>(*child); e && e->ignoreLayout) continue;
      out.push_back(child.get());
    }
    return out;
  }

  static float PaddingOn(const LayoutGroup& group, Axis axis) {
    return axis == Axis::Horizontal ? group.padding.left + group.padding.right
                                    : group.padding.top + group.padding.bottom;
  }

  static float LeadingPadding(const LayoutGroup& group, Axis axis) {
    return axis == Axis::Horizontal ? group.padding.left : group.padding.top;
  }

  float GroupPreferred(const LayoutGroup& group, Axis axis) {
    const auto children = LayoutChildren(group);
    float total = PaddingOn(group, axis);
    if (children.empty()) return total;
    if (axis == group.axis()) {
      for (GameObject* c : children) total += Used(*c, axis, group);
      return total + group.spacing * static_cast<float>(children.size() - 1);
    }
    float widest = 0;
    for (GameObject* c : children) widest = std::max(widest, Used(*c, axis, group));
    return total + widest;
  }

  void ArrangeAxis(const LayoutGroup& group, Axis axis) {
    const auto children = LayoutChildren(group);
    if (children.empty()) return;
    const UiRect rect = FrameOfObject(&group.gameObject()).rect;
    const float inner = SizeOn(rect, axis) - PaddingOn(group, axis);
    const float lead = LeadingPadding(group, axis);
    const float align = AlignFactor(group.childAlignment, axis);

    if (axis != group.axis()) {
      for (GameObject* c : children) {
        const bool stretch =
            group.Controls(axis) || FlexibleOf(EnabledComponent<LayoutElement>(*c), axis) > 0;
        const float size = stretch ? inner : Used(*c, axis, group);
        PlaceChild(*c->GetComponent<RectTransform>(), axis, lead + (inner - size) * align, size);
      }
      return;
    }

    std::vector<float> sizes;
    float total = group.spacing * static_cast<float>(children.size() - 1);
    float flexTotal = 0;
    for (GameObject* c : children) {
      sizes.push_back(Used(*c, axis, group));
      total += sizes.back();
      flexTotal += FlexibleOf(EnabledComponent<LayoutElement>(*c), axis);
    }
    const float extra = inner - total;
    if (extra > 0 && flexTotal > 0) {
      for (std::size_t i = 0; i < children.size(); ++i) {
        sizes[i] +=
            extra * FlexibleOf(EnabledComponent<LayoutElement>(*children[i]), axis) / flexTotal;
      }
      total = inner;
    }
    float pos = lead + std::max(0.0f, inner - total) * align;
    for (std::size_t i = 0; i < children.size(); ++i) {
      PlaceChild(*children[i]->GetComponent<RectTransform>(), axis, pos, sizes[i]);
      pos += sizes[i] + group.spacing;
    }
  }

  // Fitters and groups from the root down along one axis; the views that
  // settle after layout are collected on the way.
  void SetAxis(GameObject& object, Axis axis, LayoutFollowers* followers) {
    if (!object.activeInHierarchy()) return;
    if (auto* rt = object.GetComponent<RectTransform>()) {
      if (auto* fitter = EnabledComponent<ContentSizeFitter>(object);
          fitter && Fits(*fitter, axis)) {
        const float size = Preferred(object, axis);
        if (SizeOn(rt->LayoutRect(), axis) != size) rt->SetSizeWithCurrentAnchors(axis, size);
      }
      if (auto* group = EnabledComponent<LayoutGroup>(object)) ArrangeAxis(*group, axis);
    }
    if (followers) {
      if (auto* snap = EnabledComponent<ScrollSnap>(object)) followers->snaps.push_back(snap);
      if (auto* column = EnabledComponent<RecyclingColumn>(object)) {
        followers->columns.push_back(column);
      }
      if (auto* scroll = EnabledComponent<ScrollRect>(object)) followers->scrolls.push_back(scroll);
    }
    const auto& children = object.children();
    for (std::size_t i = FirstUncovered(object); i < children.size(); ++i) {
      SetAxis(*children[i], axis, followers);
    }
  }

  // Children before one that covers the whole canvas with an opaque fill (a
  // page over other pages) are neither seen nor touched; they are laid out
  // when they show.
  static std::size_t FirstUncovered(const GameObject& object) {
    const auto& children = object.children();
    for (std::size_t i = children.size(); i-- > 0;) {
      const GameObject& child = *children[i];
      if (!child.activeInHierarchy() || child.GetComponent<Canvas>()) continue;
      if (CoversCanvas(child)) return i;
    }
    return 0;
  }

  static bool CoversCanvas(const GameObject& object) {
    const Image* image = EnabledComponent<Image>(object);
    if (!image || !image->sprite.empty() || image->cornerRadius > 0 || image->DrawColor().a < 1) {
      return false;
    }
    const WorldFrame frame = FrameOfObject(&object);
    if (frame.Rotated()) return false;
    const UiRect r = frame.Bounds();
    const UiRect canvas = CanvasRectOf(object);
    return r.x <= 0 && r.y <= 0 && r.xMax() >= canvas.xMax() && r.yMax() >= canvas.yMax();
  }

 private:
  std::unordered_map<const GameObject*, float> memo_;
};

void LayoutScene(GameObject& root) {
  LayoutSolver solver;
  solver.SetAxis(root, Axis::Horizontal, nullptr);
  solver.NewAxisPass();
  LayoutFollowers followers;
  solver.SetAxis(root, Axis::Vertical, &followers);
  for (ScrollSnap* snap : followers.snaps) snap->ArrangePanels();
  for (RecyclingColumn* column : followers.columns) column->Refresh();
  for (ScrollRect* scroll : followers.scrolls) scroll->ClampAfterLayout();
}

}  // namespace UiDetail

void ContentSizeFitter::OnEnable() {
  if (auto* ui = UiSystem::Of(engine())) ui->SetLayoutDirty();
}

Vector2 LayoutGroup::PreferredSize() const {
  UiDetail::LayoutSolver solver;
  const float width = solver.GroupPreferred(*this, Axis::Horizontal);
  solver.NewAxisPass();
  return {width, solver.GroupPreferred(*this, Axis::Vertical)};
}

void LayoutGroup::Arrange() {
  UiDetail::LayoutSolver solver;
  solver.ArrangeAxis(*this, Axis::Horizontal);
  solver.NewAxisPass();
  solver.ArrangeAxis(*this, Axis::Vertical);
}

}  // namespace Platform
