#include "platform/engine/frame_loop.h"

#include <algorithm>
#include <exception>

#include "platform/engine/log.h"

namespace Platform {

// ---- Component ----

Component::~Component() {
  // Normally empty: destruction stops the tasks first. A task that outlives
  // its owner must not point back at it.
  for (const auto& state : tasks_) state->owner = nullptr;
}

Engine& Component::engine() const { return object_->engine(); }

const Services& Component::services() const { return object_->engine().services(); }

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
    Engine::Guard("OnDisable", [this] { OnDisable(); });
  }
}

TaskHandle Component::StartTask(Task task, std::string name) {
  return engine().tasks().Start(std::move(task), this, std::move(name));
}

void Component::StopAllTasks() { engine().tasks().StopOwnedBy(this); }

// ---- GameObject ----

GameObject::GameObject(Engine& engine, std::string name, GameObject* parent)
    : engine_(&engine),
      name_(std::move(name)),
      parent_(parent),
      activeInHierarchy_(parent ? parent->activeInHierarchy_ : true) {}

GameObject::~GameObject() = default;

int GameObject::SiblingIndex() const {
  if (!parent_) return 0;
  const auto& siblings = parent_->children_;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].get() == this) return static_cast<int>(i);
  }
  return -1;
}

GameObject& GameObject::CreateChild(std::string name) {
  children_.push_back(std::make_unique<GameObject>(*engine_, std::move(name), this));
  return *children_.back();
}

void GameObject::SetParent(GameObject& newParent) {
  if (parent_ == &newParent || !parent_) return;
  std::unique_ptr<GameObject> self;
  auto& siblings = parent_->children_;
  for (auto it = siblings.begin(); it != siblings.end(); ++it) {
    if (it->get() == this) {
      self = std::move(*it);
      siblings.erase(it);
      break;
    }
  }
  parent_ = &newParent;
  newParent.children_.push_back(std::move(self));
  RefreshHierarchyActive(newParent.activeInHierarchy_);
}

void GameObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  int current = SiblingIndex();
  if (current < 0) return;
  auto self = std::move(siblings[current]);
  siblings.erase(siblings.begin() + current);
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, std::move(self));
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->object_ = this;
  components_.push_back(std::move(component));
  engine_->Register(raw);
  if (!engine_->IsLoadingScene() && activeInHierarchy_) engine_->ActivateComponent(raw);
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  activeSelf_ = value;
  RefreshHierarchyActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshHierarchyActive(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  if (!engine_->IsLoadingScene()) {
    std::vector<Component*> comps;
    for (auto& c : components_) comps.push_back(c.get());
    for (Component* c : comps) {
      if (now) {
        if (activeInHierarchy_) engine_->ActivateComponent(c);
      } else {
        engine_->DeactivateComponent(c);
      }
    }
  }
  std::vector<GameObject*> kids;
  for (auto& child : children_) kids.push_back(child.get());
  for (GameObject* child : kids) child->RefreshHierarchyActive(activeInHierarchy_);
}

void GameObject::Detach(GameObject& child) {
  for (auto it = children_.begin(); it != children_.end(); ++it) {
    if (it->get() == &child) {
      engine_->graveyard_.push_back(std::move(*it));
      children_.erase(it);
      return;
    }
  }
}

GameObject* GameObject::FindDescendant(const std::string& name) const {
  for (const auto& child : children_) {
    if (child->name_ == name) return child.get();
    if (auto* found = child->FindDescendant(name)) return found;
  }
  return nullptr;
}

std::string GameObject::Path() const {
  if (!parent_) return name_;
  std::string p = parent_->Path();
  return p.empty() ? name_ : p + "/" + name_;
}

// ---- Engine ----

namespace {
Engine* currentEngine = nullptr;
}

Engine* Engine::Current() { return currentEngine; }

Engine::Engine(Services services) : services_(services) {
  root_ = std::make_unique<GameObject>(*this, "", nullptr);
  currentEngine = this;
}

Engine::~Engine() {
  Shutdown();
  if (currentEngine == this) currentEngine = nullptr;
}

GameObject& Engine::CreateObject(std::string name, GameObject* parent) {
  return (parent ? *parent : *root_).CreateChild(std::move(name));
}

void Engine::ReportHookException(const char* what) {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Exception(std::string(what) + " ended by an exception: " + e.what());
  } catch (...) {
    Log::Exception(std::string(what) + " ended by an unknown exception");
  }
}

void Engine::Register(Component* component) {
  component->slot_ = components_.size();
  components_.push_back(component);
  component->pendingSlot_ = pendingStart_.size();
  pendingStart_.push_back(component);
}

void Engine::ActivateComponent(Component* c) {
  if (c->destroyed_) return;
  if (!c->awake_) {
    c->awake_ = true;
    Guard("Wake", [c] { c->Wake(); });
  }
  if (c->enabled_ && !c->live_ && c->object_->activeInHierarchy()) {
    c->live_ = true;
    Guard("OnEnable", [c] { c->OnEnable(); });
  }
}

void Engine::DeactivateComponent(Component* c) {
  if (c->live_) {
    c->live_ = false;
    Guard("OnDisable", [c] { c->OnDisable(); });
  }
  tasks_.StopOwnedBy(c);
}

void Engine::DestroyComponent(Component* c) {
  if (c->destroyed_) return;
  DeactivateComponent(c);
  if (c->awake_) Guard("OnDestroy", [c] { c->OnDestroy(); });
  c->destroyed_ = true;
  if (c->slot_ < components_.size() && components_[c->slot_] == c) components_[c->slot_] = nullptr;
  c->slot_ = Component::kNoSlot;
  if (c->pendingSlot_ < pendingStart_.size() && pendingStart_[c->pendingSlot_] == c) {
    pendingStart_[c->pendingSlot_] = nullptr;
  }
  c->pendingSlot_ = Component::kNoSlot;
  needsCompact_ = true;
}

void Engine::DestroySubtree(GameObject& object) {
  // Children first, so that a parent's OnDestroy finds its subtree already
  // emptied. They are buried all at once: taking them out one by one would
  // shift the list once per child.
  std::vector<GameObject*> kids;
  for (auto& child : object.children_) kids.push_back(child.get());
  for (GameObject* child : kids) DestroySubtree(*child);
  for (auto& child : object.children_) graveyard_.push_back(std::move(child));
  object.children_.clear();
  std::vector<Component*> comps;
  for (auto& c : object.components_) comps.push_back(c.get());
  for (Component* c : comps) DestroyComponent(c);
}

void Engine::Destroy(GameObject& object) {
  DestroySubtree(object);
  if (object.parent_) object.parent_->Detach(object);
}

void Engine::Shutdown() {
  if (shuttingDown_) return;
  shuttingDown_ = true;
  DestroySubtree(*root_);
  tasks_.KillAll();
  graveyard_.clear();
  Compact();
}

void Engine::BeginSceneLoad() { loadingScene_ = true; }

void Engine::EndSceneLoad() {
  loadingScene_ = false;
  // Every component wakes before any is enabled, so references found in Wake
  // are in place for every OnEnable.
  std::vector<Component*> order;
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components_) order.push_back(c.get());
    for (auto& child : o.children_) walk(*child);
  };
  walk(*root_);
  for (Component* c : order) {
    if (!c->awake_ && !c->destroyed_) {
      c->awake_ = true;
      Guard("Wake", [c] { c->Wake(); });
    }
  }
  for (Component* c : order) ActivateComponent(c);
}

void Engine::RunFrame(float dt) {
  time_.time += dt;
  time_.deltaTime = dt;
  time_.frameCount++;
  tasks_.BeginFrame(time_.time, time_.frameCount);

  // Only components that have not started are visited; one made during this
  // step starts next frame.
  if (!pendingStart_.empty()) {
    const std::size_t count = pendingStart_.size();
    for (std::size_t i = 0; i < count && i < pendingStart_.size(); ++i) {
      Component* c = pendingStart_[i];
      if (c && c->live_ && !c->started_) {
        c->started_ = true;
        pendingStart_[i] = nullptr;
        c->pendingSlot_ = Component::kNoSlot;
        Guard("Start", [c] { c->Start(); });
      }
    }
    CompactPendingStart();
  }

  // Before input: work queued during this frame (by a click, say) waits for
  // a later frame, so navigation never happens inside the frame that asked.
  queue_.Drain(tasks_);

  input_.BeginFrame();
  for (FrameSystem* s : std::vector<FrameSystem*>(systems_)) {
    Guard("Input", [&] { s->ProcessInput(input_); });
  }

  const std::size_t updateCount = components_.size();
  for (std::size_t i = 0; i < updateCount && i < components_.size(); ++i) {
    Component* c = components_[i];
    if (c && c->live_ && c->started_) Guard("Update", [c] { c->Update(); });
  }

  tasks_.ResumeFrameWaits();

  for (FrameSystem* s : std::vector<FrameSystem*>(systems_)) {
    Guard("Layout", [&] { s->Layout(); });
  }
  if (renderEveryFrame_) RenderNow();

  tasks_.ResumeEndOfFrame();
  graveyard_.clear();
  Compact();
}

void Engine::RenderNow() {
  for (FrameSystem* s : std::vector<FrameSystem*>(systems_)) {
    Guard("Render", [&] { s->Render(); });
  }
}

void Engine::NotifyApplicationPause(bool paused) {
  std::vector<Component*> live;
  for (Component* c : components_) {
    if (c && c->live_) live.push_back(c);
  }
  for (Component* c : live) Guard("OnApplicationPause", [&] { c->OnApplicationPause(paused); });
}

void Engine::RemoveSystem(FrameSystem* system) {
  systems_.erase(std::remove(systems_.begin(), systems_.end(), system), systems_.end());
}

void Engine::Compact() {
  if (!needsCompact_) return;
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr),
                    components_.end());
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
  CompactPendingStart();
  needsCompact_ = false;
}

void Engine::CompactPendingStart() {
  pendingStart_.erase(std::remove(pendingStart_.begin(), pendingStart_.end(), nullptr),
                      pendingStart_.end());
  for (std::size_t i = 0; i < pendingStart_.size(); ++i) pendingStart_[i]->pendingSlot_ = i;
}

}  // namespace Platform
