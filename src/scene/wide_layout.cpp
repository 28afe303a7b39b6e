#include "scene/wide_layout.h"

#include <algorithm>

#include "toolkit/ui.h"

namespace AddonShelf::Scene {

void WideLayout::OnEnable() {
  Follow(true);
}

void WideLayout::Update() {
  Follow(false);
}

void WideLayout::Follow(bool always) {
  auto* ui = Platform::UiSystem::Of(engine());
  if (!ui || !apply) return;
  const float width = ui->CanvasSize().x;
  if (!always && width == width_) return;
  width_ = width;
  apply(width);
  ui->SetLayoutDirty();
}

float CentredInset(float canvasWidth, float width) {
  return std::max(AddonShelf::Theme::kMargin, (canvasWidth - width) / 2);
}

}  // namespace AddonShelf::Scene
