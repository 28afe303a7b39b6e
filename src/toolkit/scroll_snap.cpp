#include <algorithm>
#include <cmath>

#include "toolkit/ui.h"
#include "toolkit/ui_internal.h"

namespace Platform {

namespace {

// Canvas units from the resting place at which a move ends exactly there.
constexpr float kSnapDistance = 0.5f;

// A drag beyond the first or last panel moves less and less.
float Rubber(float overPanels) {
  const float sign = overPanels < 0 ? -1.0f : 1.0f;
  return (1 - 1 / (std::abs(overPanels) * 0.55f + 1)) * sign;
}

}  // namespace

RectTransform* ScrollSnap::ViewRect() const {
  return viewport ? viewport : GetComponent<RectTransform>();
}

float ScrollSnap::PanelWidth() const {
  RectTransform* view = ViewRect();
  return view ? std::max(0.0f, view->LayoutRect().width) : 0.0f;
}

int ScrollSnap::PanelCount() const {
  return content ? static_cast<int>(content->gameObject().children().size()) : 0;
}

bool ScrollSnap::IsMoving() const {
  return moving_ || dragging_;
}

void ScrollSnap::GoToPanel(int index) {
  const int count = PanelCount();
  if (count == 0) return;
  target_ = std::clamp(index, 0, count - 1);
  moving_ = true;
}

void ScrollSnap::NextPanel() {
  GoToPanel(target_ + 1);
}

void ScrollSnap::PreviousPanel() {
  GoToPanel(target_ - 1);
}

void ScrollSnap::Wake() {
  if (prevButton) prevButton->onClick.AddListener(Bind(this, &ScrollSnap::PreviousPanel));
  if (nextButton) nextButton->onClick.AddListener(Bind(this, &ScrollSnap::NextPanel));
}

void ScrollSnap::OnDestroy() {
  if (prevButton) prevButton->onClick.RemoveListener(Bind(this, &ScrollSnap::PreviousPanel));
  if (nextButton) nextButton->onClick.RemoveListener(Bind(this, &ScrollSnap::NextPanel));
}

void ScrollSnap::ArrangePanels() {
  RectTransform* view = ViewRect();
  if (!content || !view) return;
  const float width = PanelWidth();
  const int count = PanelCount();
  content->anchorMin = {0, 0};
  content->anchorMax = {0, 1};
  content->pivot = {0, 0.5f};
  content->sizeDelta = {width * count, 0};
  int i = 0;
  for (const auto& child : content->gameObject().children()) {
    if (auto* panel = child->GetComponent<RectTransform>()) {
      panel->anchorMin = {0, 0};
      panel->anchorMax = {0, 1};
      panel->pivot = {0.5f, 0.5f};
      panel->sizeDelta = {width, 0};
      panel->anchoredPosition = {width * (i + 0.5f), 0};
    }
    ++i;
  }
  ApplyPosition();
}

void ScrollSnap::ApplyPosition() {
  RectTransform* view = ViewRect();
  if (!content || !view) return;
  // The content's left edge sits position panels left of the viewport's.
  const UiRect parent = UiDetail::ParentFrameOf(content->gameObject()).rect;
  const UiRect v = view->LayoutRect();
  content->anchoredPosition.x = v.x - parent.x - position_ * PanelWidth();
  content->anchoredPosition.y = 0;
}

void ScrollSnap::ApplyEffects() {
  if (!content || effects.empty()) return;
  int i = 0;
  for (const auto& child : content->gameObject().children()) {
    auto* panel = child->GetComponent<RectTransform>();
    const float index = static_cast<float>(i++);
    if (!panel) continue;
    for (const auto& effect : effects) {
      if (!effect) continue;
      float d = index - position_;
      d = effect->effectDistance > 0 ? d / effect->effectDistance : (d == 0 ? 0 : d);
      effect->OnItemUpdated(*panel, std::clamp(d, -1.0f, 1.0f));
    }
  }
}

void ScrollSnap::Update() {
  const float dt = engine().time().deltaTime;
  const float width = PanelWidth();
  ArrangePanels();
  if (dragging_ || moving_) engine().RequestFrame();
  if (dragging_) {
    if (dt > 0) {
      const float blend = std::min(1.0f, dt * 10);
      dragVelocity_ += ((position_ - lastPosition_) / dt - dragVelocity_) * blend;
    }
  } else if (moving_) {
    const float target = static_cast<float>(target_);
    position_ += (target - position_) * (1 - std::exp(-snapSpeed * std::max(0.0f, dt)));
    if (std::abs(target - position_) * width < kSnapDistance) {
      position_ = target;
      moving_ = false;
      ApplyPosition();
      if (target_ != centred_) {
        const int previous = centred_;
        centred_ = target_;
        OnPanelCentered.Invoke(centred_, previous);
      }
    }
  }
  lastPosition_ = position_;
  ApplyPosition();
  ApplyEffects();
  // The arrows show, as they act, that there is nothing beyond either end.
  const int count = PanelCount();
  if (prevButton && prevButton->interactable() != (target_ > 0)) {
    prevButton->SetInteractable(target_ > 0);
  }
  if (nextButton && nextButton->interactable() != (target_ < count - 1)) {
    nextButton->SetInteractable(target_ < count - 1);
  }
}

void ScrollSnap::OnBeginDrag(const PointerData& data) {
  if (!dragEnabled) return;
  dragging_ = true;
  moving_ = false;
  dragVelocity_ = 0;
  dragStartPosition_ = position_;
  lastPosition_ = position_;
  dragStartX_ = data.pressPosition.x;
  dragStartPanel_ =
      std::clamp(static_cast<int>(std::lround(position_)), 0, std::max(0, PanelCount() - 1));
}

void ScrollSnap::OnDrag(const PointerData& data) {
  if (!dragging_) return;
  const float width = PanelWidth();
  if (width <= 0) return;
  float p = dragStartPosition_ - (data.position.x - dragStartX_) / width;
  const float last = static_cast<float>(std::max(0, PanelCount() - 1));
  if (p < 0) p = Rubber(p);
  if (p > last) p = last + Rubber(p - last);
  position_ = p;
  ApplyPosition();
}

void ScrollSnap::FinishDrag(bool allowFlick) {
  dragging_ = false;
  const int count = PanelCount();
  if (count == 0) return;
  int panel = std::clamp(static_cast<int>(std::lround(position_)), 0, count - 1);
  const float speed = dragVelocity_ * PanelWidth();
  if (allowFlick && panel == dragStartPanel_ && std::abs(speed) >= flickVelocity) {
    panel += speed > 0 ? 1 : -1;
  }
  GoToPanel(panel);
}

void ScrollSnap::OnEndDrag(const PointerData&) {
  if (dragging_) FinishDrag(true);
}

void ScrollSnap::OnDisable() {
  if (dragging_) FinishDrag(false);
}

}  // namespace Platform
