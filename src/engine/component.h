#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/forward.h"
#include "engine/services.h"
#include "engine/tasks.h"

namespace Platform {

// Behaviour attached to a scene object. Hooks run on the main thread in the
// frame order of Engine::RunFrame. Users include game_object.h, where the
// templates that reach the object are defined.
class Component {
 public:
  virtual ~Component();
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *object_; }
  Engine& engine() const;
  const Services& services() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool value);
  bool isActiveAndEnabled() const;
  bool destroyed() const { return destroyed_; }
  // Expires when the component's memory goes, for holders that may outlive
  // it (a gesture across frames).
  std::weak_ptr<void> Lifetime();

  template <typename T>
  T* GetComponent() const;

  // Receives the references this component declares, before any component of
  // the scene wakes.
  virtual void Inject(Injector& injector) {}

  virtual void Wake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // Called every frame while live. A type that keeps this one is left out of
  // the per-frame calls once the engine has seen that it does nothing.
  virtual void Update() { updates_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // The app went to the background (true) or came back (false).
  virtual void OnApplicationPause(bool paused) {}

  // A task owned by this component: it stops when the object is deactivated
  // or destroyed.
  TaskHandle StartTask(Task task, std::string name = {});
  void StopAllTasks();

 private:
  friend class GameObject;
  friend class Engine;
  friend class TaskRunner;
  GameObject* object_ = nullptr;
  std::uint64_t sequence_ = 0;  // creation order
  bool enabled_ = true;
  bool awake_ = false;
  bool started_ = false;
  bool live_ = false;  // OnEnable ran and OnDisable has not
  bool destroyed_ = false;
  // Positions in the engine's lists, so that destroying a component finds
  // its entries without a search.
  static constexpr std::size_t kNoSlot = static_cast<std::size_t>(-1);
  std::size_t slot_ = kNoSlot;
  bool inStarts_ = false;   // in the engine's start list, by sequence_
  bool inUpdates_ = false;  // in the engine's update list, by sequence_
  bool updates_ = true;     // false once the base Update ran
  // The tasks this component started that have not ended yet.
  std::vector<std::shared_ptr<TaskState>> tasks_;
  std::shared_ptr<void> lifetime_;  // made on first request
};

}  // namespace Platform
