#pragma once

#include "engine/game_object.h"
#include "engine/subscriptions.h"

namespace Template_28::Ads {

// Sizes the box collider on its element to the element's UI rectangle,
// keeping the collider's depth: when created, and after every layout pass
// while active, since layout gives the rectangle its size only later and may
// change it.
class BoxColliderSizeFitter : public Platform::Component {
 public:
  void Wake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Platform::Subscriptions layoutListener;
  void Fit();
};

}  // namespace Template_28::Ads
