#include "navigation/description_screens.h"

#include <algorithm>
#include <utility>

#include "engine/engine.h"
#include "navigation/base_screen_controller.h"

namespace Template_28::Core {

void DescriptionScreens::BuildOnDemand(int count, Builder build) {
  onDemand_ = std::max(0, count);
  build_ = std::move(build);
}

void DescriptionScreens::Add(BaseScreenController* screen) {
  made_.push_back(screen);
}

int DescriptionScreens::Count() const {
  return static_cast<int>(made_.size()) + onDemand_;
}

BaseScreenController* DescriptionScreens::Find(int id) const {
  if (id < 0 || id >= Count()) return nullptr;
  if (id < static_cast<int>(made_.size())) return made_[id];
  for (const Built& b : built_) {
    if (b.id == id) return b.screen;
  }
  return nullptr;
}

std::vector<BaseScreenController*> DescriptionScreens::Existing() const {
  std::vector<BaseScreenController*> all = made_;
  for (const Built& b : built_) all.push_back(b.screen);
  return all;
}

BaseScreenController* DescriptionScreens::Get(int id) {
  if (id < 0 || id >= Count()) return nullptr;
  if (id < static_cast<int>(made_.size())) return made_[id];
  ++asks_;
  for (Built& b : built_) {
    if (b.id == id) {
      b.lastAsked = asks_;
      return b.screen;
    }
  }
  if (!build_) return nullptr;
  BaseScreenController* screen = build_(id);
  if (screen) built_.push_back({id, screen, asks_});
  return screen;
}

void DescriptionScreens::Release(std::size_t keep, const InUse& inUse,
                                 const std::function<void(BaseScreenController&)>& forget) {
  while (built_.size() > keep) {
    // The least recently asked for of those nothing holds.
    auto victim = built_.end();
    for (auto it = built_.begin(); it != built_.end(); ++it) {
      if (inUse && inUse(*it->screen)) continue;
      if (victim == built_.end() || it->lastAsked < victim->lastAsked) victim = it;
    }
    if (victim == built_.end()) return;  // every one is still needed
    BaseScreenController* screen = victim->screen;
    built_.erase(victim);
    if (forget) forget(*screen);
    screen->engine().Destroy(screen->gameObject());
  }
}

}  // namespace Template_28::Core
