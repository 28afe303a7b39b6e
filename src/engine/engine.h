#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/game_object.h"
#include "engine/input.h"
#include "engine/main_thread_queue.h"
#include "engine/services.h"
#include "engine/tasks.h"
#include "engine/update_list.h"

namespace Platform {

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
  UpdateList pendingStart_;
  // Live, started components that do something in Update, by creation.
  UpdateList updating_;
  // Component types seen doing nothing in Update (only false is stored).
  std::unordered_map<std::type_index, bool> typeUpdates_;
  std::uint64_t nextSequence_ = 0;
  // Destroyed objects, freed at the end of the frame in the order buried:
  // whole child lists at once.
  std::vector<std::vector<std::unique_ptr<GameObject>>> graveyard_;
  std::vector<GameObject*> destroyWalk_;  // the children DestroySubtree has yet to visit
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
