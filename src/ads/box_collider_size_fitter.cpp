#include "ads/box_collider_size_fitter.h"

#include "toolkit/ui.h"

namespace Template_28::Ads {

void BoxColliderSizeFitter::Wake() {
  Fit();
}

void BoxColliderSizeFitter::OnEnable() {
  if (auto* ui = Platform::UiSystem::Of(engine())) {
    layoutListener.Add(ui->OnLayoutDone, Platform::Bind(this, &BoxColliderSizeFitter::Fit));
  }
}

void BoxColliderSizeFitter::OnDisable() {
  layoutListener.Clear();
}

void BoxColliderSizeFitter::Fit() {
  auto* collider = GetComponent<Platform::BoxCollider>();
  auto* rectTransform = GetComponent<Platform::RectTransform>();
  if (!collider || !rectTransform) return;
  const auto rect = rectTransform->rect();
  collider->size = {rect.width, rect.height, collider->size.z};
}

}  // namespace Template_28::Ads
