#include "engine/engine.h"

#include <algorithm>
#include <exception>
#include <limits>

#include "engine/log.h"

namespace Platform {

namespace {
Engine* currentEngine = nullptr;
}

Engine* Engine::Current() {
  return currentEngine;
}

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
  component->sequence_ = ++nextSequence_;
  component->slot_ = components_.size();
  components_.push_back(component);
}

void Engine::QueueStart(Component* c) {
  if (c->started_ || c->inStarts_) return;
  c->inStarts_ = true;
  // Mostly made in creation order: an append.
  pendingStart_.Insert(c->sequence_, c);
}

void Engine::TrackUpdates(Component* c) {
  if (!c->updates_ || c->inUpdates_) return;
  // A type seen doing nothing in Update is not called for its other objects.
  if (auto it = typeUpdates_.find(typeid(*c)); it != typeUpdates_.end() && !it->second) {
    c->updates_ = false;
    return;
  }
  c->inUpdates_ = true;
  updating_.Insert(c->sequence_, c);
}

void Engine::Unlist(Component* c) {
  if (c->inStarts_) {
    pendingStart_.Erase(c->sequence_);
    c->inStarts_ = false;
  }
  if (c->inUpdates_) {
    updating_.Erase(c->sequence_);
    c->inUpdates_ = false;
  }
}

void Engine::ActivateComponent(Component* c) {
  if (c->destroyed_) return;
  if (!c->awake_) {
    c->awake_ = true;
    Guard("Wake", [c] { c->Wake(); });
  }
  if (c->enabled_ && !c->live_ && c->object_->activeInHierarchy()) {
    c->live_ = true;
    if (c->started_) {
      TrackUpdates(c);
    } else {
      QueueStart(c);
    }
    Guard("OnEnable", [c] { c->OnEnable(); });
  }
}

void Engine::DeactivateComponent(Component* c) {
  if (c->live_) {
    c->live_ = false;
    Unlist(c);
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
  Unlist(c);
  needsCompact_ = true;
}

void Engine::DestroySubtree(GameObject& object) {
  // Children first, so that a parent's OnDestroy finds its subtree already
  // emptied. The hooks may add or remove children, so the walk goes over the
  // children there were when it began, kept on one stack shared by the whole
  // descent (no list made per object).
  const std::size_t base = destroyWalk_.size();
  for (const auto& child : object.children_) destroyWalk_.push_back(child.get());
  const std::size_t end = destroyWalk_.size();
  for (std::size_t i = base; i < end; ++i) DestroySubtree(*destroyWalk_[i]);
  destroyWalk_.resize(base);
  // Buried all at once, list and all: moving the list costs nothing, where
  // moving each child would grow the graveyard by as many.
  if (!object.children_.empty()) {
    graveyard_.push_back(std::move(object.children_));
    object.children_.clear();
  }
  // Components only join an object, never leave it before it goes: those it
  // had when the walk came are the first ones.
  const std::size_t count = object.components_.size();
  for (std::size_t i = 0; i < count; ++i) DestroyComponent(object.components_[i].get());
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

void Engine::BeginSceneLoad() {
  loadingScene_ = true;
}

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
  frameRequested_ = false;
  const std::uint64_t resumesBefore = tasks_.ResumeCount();

  RunStarts();

  // Before input: work queued during this frame (by a click, say) waits for
  // a later frame, so navigation never happens inside the frame that asked.
  if (queue_.Drain(tasks_) > 0) frameRequested_ = true;

  input_.BeginFrame();
  if (input_.HadEvents()) frameRequested_ = true;
  for (FrameSystem* s : std::vector<FrameSystem*>(systems_)) {
    Guard("Input", [&] { s->ProcessInput(input_); });
  }

  RunUpdates();

  tasks_.ResumeFrameWaits();

  for (FrameSystem* s : std::vector<FrameSystem*>(systems_)) {
    Guard("Layout", [&] { s->Layout(); });
  }
  if (renderEveryFrame_) RenderSystems();

  tasks_.ResumeEndOfFrame();
  if (tasks_.ResumeCount() != resumesBefore) frameRequested_ = true;
  graveyard_.clear();
  Compact();
}

void Engine::Started(Component* c) {
  if (c->live_ && !c->destroyed_) TrackUpdates(c);
}

void Engine::RunStarts() {
  // By key, in creation order. Components made during this step start next
  // frame, and so do those made live during it that come before the one
  // starting. Whatever a Start destroys or disables leaves the list itself.
  const std::uint64_t made = nextSequence_;
  for (std::size_t i = 0; i < pendingStart_.size() && pendingStart_[i].key <= made;) {
    Component* c = pendingStart_[i].component;
    if (!c) {
      ++i;
      continue;
    }
    const std::uint64_t key = pendingStart_[i].key;
    pendingStart_.EraseAt(i);
    c->inStarts_ = false;
    c->started_ = true;
    frameRequested_ = true;
    const std::uint64_t insertions = pendingStart_.insertions();
    Guard("Start", [c] { c->Start(); });
    Started(c);
    // An insertion during the call may have moved this entry.
    i = insertions == pendingStart_.insertions() ? i + 1 : pendingStart_.After(key);
  }
}

void Engine::RunUpdates() {
  // By key, so components enabled or disabled by an Update are met or missed
  // as a walk in creation order would; one made during this step waits.
  const std::uint64_t made = nextSequence_;
  for (std::size_t i = 0; i < updating_.size() && updating_[i].key <= made;) {
    Component* c = updating_[i].component;
    if (!c) {
      ++i;
      continue;
    }
    const std::uint64_t key = updating_[i].key;
    const std::uint64_t insertions = updating_.insertions();
    Guard("Update", [c] { c->Update(); });
    if (!c->updates_) {
      // Once per component: it leaves the list, and its type is known idle.
      typeUpdates_[typeid(*c)] = false;
      if (c->inUpdates_) {
        updating_.Erase(key);
        c->inUpdates_ = false;
      }
    }
    // An insertion during the call may have moved this entry.
    i = insertions == updating_.insertions() ? i + 1 : updating_.After(key);
  }
}

void Engine::WakeSubtree(GameObject& root) {
  std::vector<Component*> order;
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    for (auto& c : o.components_) order.push_back(c.get());
    for (auto& child : o.children_) walk(*child);
  };
  walk(root);
  for (Component* c : order) {
    if (!c->awake_ && !c->destroyed_) {
      c->awake_ = true;
      Guard("Wake", [c] { c->Wake(); });
    }
  }
}

void Engine::StartNow(GameObject& root) {
  std::vector<Component*> due;
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    for (auto& c : o.components_) {
      if (c->live_ && !c->started_) due.push_back(c.get());
    }
    for (auto& child : o.children_) walk(*child);
  };
  walk(root);
  std::sort(due.begin(), due.end(),
            [](const Component* a, const Component* b) { return a->sequence_ < b->sequence_; });
  for (Component* c : due) {
    if (c->started_ || !c->live_) continue;
    if (c->inStarts_) {
      pendingStart_.Erase(c->sequence_);
      c->inStarts_ = false;
    }
    c->started_ = true;
    Guard("Start", [c] { c->Start(); });
    Started(c);
  }
}

void Engine::RenderSystems() {
  for (FrameSystem* s : std::vector<FrameSystem*>(systems_)) {
    Guard("Render", [&] { s->Render(); });
  }
}

void Engine::RenderNow() {
  InvalidateFrame();
  RenderSystems();
}

void Engine::InvalidateFrame() {
  for (FrameSystem* s : systems_) s->Invalidate();
}

double Engine::SecondsUntilNextFrame() const {
  if (frameRequested_ || !queue_.Empty() || input_.HasPending() || tasks_.HasFrameWaits()) {
    return 0.0;
  }
  if (!pendingStart_.empty()) return 0.0;
  const double due = tasks_.NextDueTime();
  if (due < 0) return std::numeric_limits<double>::infinity();
  return std::max(0.0, due - time_.time);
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
  pendingStart_.Compact();
  updating_.Compact();
  if (!needsCompact_) return;
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr),
                    components_.end());
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = i;
  needsCompact_ = false;
}

}  // namespace Platform
