#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>

namespace Platform {

class GameObject;

// Single-instance bindings, resolved on first request. Components pull what
// they declare in Component::Inject, which the composition root runs over the
// whole scene before anything wakes.
class Injector {
 public:
  // The existing component of type T on the object.
  template <typename T>
  void BindFromComponentOn(GameObject& object);

  // A new plain object, made with its default constructor arguments on first
  // request and owned by the container.
  template <typename T>
  void BindNew() {
    bindings_[typeid(T)] =
        Binding{[]() -> std::shared_ptr<void> { return std::make_shared<T>(); }, nullptr};
  }

  template <typename T>
  T* Resolve() {
    auto it = bindings_.find(typeid(T));
    if (it == bindings_.end()) return nullptr;
    if (!it->second.instance) it->second.instance = it->second.make();
    return static_cast<T*>(it->second.instance.get());
  }

  // Runs Component::Inject for every component of the subtree, inactive ones
  // included.
  void InjectInto(GameObject& root);

 private:
  struct Binding {
    std::function<std::shared_ptr<void>()> make;
    std::shared_ptr<void> instance;
  };
  std::unordered_map<std::type_index, Binding> bindings_;
};

// A component that declares the container's bindings.
class InstallerBase {
 public:
  virtual ~InstallerBase() = default;
  virtual void InstallBindings(Injector& injector) = 0;
};

}  // namespace Platform

#include "engine/game_object.h"

namespace Platform {

template <typename T>
void Injector::BindFromComponentOn(GameObject& object) {
  GameObject* target = &object;
  bindings_[typeid(T)] =
      Binding{[target]() -> std::shared_ptr<void> {
                T* found = target->GetComponent<T>();
                if (!found) throw std::runtime_error("No component to bind on " + target->name());
                // Not owned: the scene owns the component.
                return std::shared_ptr<void>(found, [](void*) {});
              },
              nullptr};
}

}  // namespace Platform
