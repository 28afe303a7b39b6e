#include "engine/component.h"

#include "engine/engine.h"

namespace Platform {

Component::~Component() {
  // Normally empty: destruction stops the tasks first. A task that outlives
  // its owner must not point back at it.
  for (const auto& state : tasks_) state->owner = nullptr;
}

Engine& Component::engine() const {
  return object_->engine();
}

const Services& Component::services() const {
  return object_->engine().services();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && object_ && object_->activeInHierarchy();
}

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  if (!awake_ || destroyed_ || !object_->activeInHierarchy() || engine().IsLoadingScene()) return;
  if (value) {
    engine().ActivateComponent(this);
  } else if (live_) {
    live_ = false;
    engine().Unlist(this);
    Engine::Guard("OnDisable", [this] { OnDisable(); });
  }
}

std::weak_ptr<void> Component::Lifetime() {
  if (!lifetime_) lifetime_ = std::make_shared<char>(0);
  return lifetime_;
}

TaskHandle Component::StartTask(Task task, std::string name) {
  return engine().tasks().Start(std::move(task), this, std::move(name));
}

void Component::StopAllTasks() {
  engine().tasks().StopOwnedBy(this);
}

}  // namespace Platform
