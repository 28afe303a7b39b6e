#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/input.h"
#include "engine/main_thread_queue.h"
#include "engine/services.h"
#include "engine/tasks.h"

namespace Platform {

class Engine;
class GameObject;
class Injector;

// Behaviour attached to a scene object. Hooks run on the main thread in the
// frame order of Engine::RunFrame.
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
  using Index = std::map<std::uint64_t, Component*>;
  bool inStarts_ = false;   // in the engine's start list, at startEntry_
  bool inUpdates_ = false;  // in the engine's update list, at updateEntry_
  Index::iterator startEntry_;
  Index::iterator updateEntry_;
  bool updates_ = true;  // false once the base Update ran
  // The tasks this component started that have not ended yet.
  std::vector<std::shared_ptr<TaskState>> tasks_;
  std::shared_ptr<void> lifetime_;  // made on first request
};

class GameObject {
 public:
  GameObject(Engine& engine, std::string name, GameObject* parent);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  int SiblingIndex() const;
  Engine& engine() const { return *engine_; }

  GameObject& CreateChild(std::string name);
  // Moves this object under another parent, keeping its own active flag.
  void SetParent(GameObject& newParent);
  void SetSiblingIndex(int index);

  template <typename T, typename... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }

  template <typename T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }

  // This object and its descendants in hierarchy order.
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = true) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }

  template <typename T>
  T* GetComponentInChildren(bool includeInactive = true) const {
    auto all = GetComponentsInChildren<T>(includeInactive);
    return all.empty() ? nullptr : all.front();
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);
  // Runs once, the first time SetActive(true) is called, before anything
  // activates: it may build the object's subtree (a screen that is built
  // when first shown) and may activate and deactivate the object itself.
  void OnFirstActivation(std::function<void(GameObject&)> build) {
    firstActivation_ = std::move(build);
  }

  // First descendant (any depth, hierarchy order) with the name.
  GameObject* FindDescendant(const std::string& name) const;
  // Path of names from the root, separated by '/'.
  std::string Path() const;

 private:
  friend class Engine;
  void Attach(std::unique_ptr<Component> component);
  void RefreshHierarchyActive(bool parentActive);
  void Detach(GameObject& child);

  template <typename T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    for (const auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
  }

  Engine* engine_;
  std::string name_;
  GameObject* parent_;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::function<void(GameObject&)> firstActivation_;
  bool activeSelf_ = true;
  bool activeInHierarchy_;
};

template <typename T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

// The parts of the frame that belong to the UI toolkit and the renderer.
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  virtual void ProcessInput(Input& input) {}
  virtual void Layout() {}
  virtual void Render() {}
  // The output lost what it showed (exposed, resized): the next Render draws
  // even when nothing changed.
  virtual void Invalidate() {}
};

struct Time {
  double time = 0.0;       // game time since start, seconds
  float deltaTime = 0.0f;  // of this frame
  std::uint64_t frameCount = 0;
};

// The one scene and its frame loop.
class Engine {
 public:
  explicit Engine(Services services = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  GameObject& Root() { return *root_; }
  // An object under the root (or under parent).
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Disables and destroys the object and its subtree now, children before
  // their parent; memory is released at the end of the frame. The children
  // of an object leave it together once all of them are destroyed, before
  // the object's own components are, so its OnDestroy sees no children.
  void Destroy(GameObject& object);
  // Destroys the whole scene, as quitting does.
  void Shutdown();

  // While a scene is being assembled nothing wakes; EndSceneLoad wakes and
  // enables every component on an active object, object by object.
  void BeginSceneLoad();
  void EndSceneLoad();
  bool IsLoadingScene() const { return loadingScene_; }
  // Wakes every component of the subtree that has not woken, in hierarchy
  // order, as a scene load does before it enables any.
  void WakeSubtree(GameObject& root);
  // Starts, at once and in creation order, the live components of the
  // subtree that have not started: what the next frame's start step would do.
  void StartNow(GameObject& root);

  void RunFrame(float dt);
  // The engine's pause and resume notification.
  void NotifyApplicationPause(bool paused);

  const Time& time() const { return time_; }
  TaskRunner& tasks() { return tasks_; }
  MainThreadQueue& queue() { return queue_; }
  Input& input() { return input_; }
  const Services& services() const { return services_; }
  Services& mutableServices() { return services_; }

  void AddSystem(FrameSystem* system) { systems_.push_back(system); }
  void RemoveSystem(FrameSystem* system);
  // The first system of type T added and not yet removed, or nullptr: how
  // components find the UI system of their own engine.
  template <typename T>
  T* FindSystem() const {
    for (FrameSystem* s : systems_) {
      if (auto* t = dynamic_cast<T*>(s)) return t;
    }
    return nullptr;
  }
  bool WantsRender() const { return renderEveryFrame_; }
  void SetRenderEveryFrame(bool value) { renderEveryFrame_ = value; }
  // Renders once now, whether or not anything changed (the screenshot path).
  void RenderNow();
  // The output must be drawn again at the next render (see FrameSystem).
  void InvalidateFrame();

  // Asks for the next frame at once: something is moving. Frames that do
  // something (start components, take input, run queued work or tasks) ask
  // for one themselves, so consequences settle before the loop sleeps.
  void RequestFrame() { frameRequested_ = true; }
  // Game seconds until the next frame has work: 0 when it has some now,
  // infinity when nothing is due and only input or other threads (through
  // the queue) can bring any. What a window loop may sleep between frames.
  double SecondsUntilNextFrame() const;

  // The engine of the scene that is loaded now (the last one made that still
  // lives). A process-wide fallback, kept only for the scene-wide singleton
  // that may be asked for with no engine at hand (the installer bridge's
  // Instance()); components use engine() and everything else is handed its
  // engine.
  static Engine* Current();

  // Runs a component hook, logging an exception that leaves it.
  template <typename F>
  static void Guard(const char* what, F&& body) {
    try {
      body();
    } catch (...) {
      ReportHookException(what);
    }
  }
  // Logs the exception being handled as ending the named hook.
  static void ReportHookException(const char* what);

 private:
  friend class GameObject;
  friend class Component;
  void Register(Component* component);
  void ActivateComponent(Component* component);
  void DeactivateComponent(Component* component);
  void DestroyComponent(Component* component);
  // Runs the destroy hooks of the object's subtree and buries its children;
  // the object itself stays where it is.
  void DestroySubtree(GameObject& object);
  void Compact();
  void RenderSystems();
  void QueueStart(Component* component);
  void RunStarts();
  void RunUpdates();
  void TrackUpdates(Component* component);
  void Started(Component* component);
  // Takes a component that stopped being live out of the start and update
  // lists.
  void Unlist(Component* component);

  Services services_;
  std::unique_ptr<GameObject> root_;
  std::vector<Component*> components_;  // creation order; null once destroyed
  // Live components not started yet, by creation.
  Component::Index pendingStart_;
  // Live, started components that do something in Update, by creation.
  Component::Index updating_;
  // Whether a component type overrides Update, once one of it was called.
  std::unordered_map<std::type_index, bool> typeUpdates_;
  std::uint64_t nextSequence_ = 0;
  std::vector<std::unique_ptr<GameObject>> graveyard_;
  std::vector<FrameSystem*> systems_;
  TaskRunner tasks_;
  MainThreadQueue queue_;
  Input input_;
  Time time_;
  bool loadingScene_ = false;
  bool renderEveryFrame_ = true;
  bool frameRequested_ = false;
  bool shuttingDown_ = false;
  bool needsCompact_ = false;
};

}  // namespace Platform
