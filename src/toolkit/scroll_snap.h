#pragma once

// A view that snaps to one panel at a time.

#include <memory>
#include <vector>

#include "engine/action.h"
#include "toolkit/controls.h"
#include "toolkit/pointer_input.h"
#include "toolkit/rect_transform.h"

namespace Platform {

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

}  // namespace Platform
