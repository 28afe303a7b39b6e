#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/component.h"

namespace Platform {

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

  // The first component that is a T. The answer is remembered per type until
  // a component is added (components leave only with their object), so the
  // layout and input passes that ask every frame pay no dynamic_cast.
  template <typename T>
  T* GetComponent() const {
    const std::type_info* type = &typeid(T);
    for (const Lookup& lookup : lookups_) {
      if (lookup.type == type) return static_cast<T*>(lookup.found);
    }
    T* found = nullptr;
    for (const auto& c : components_) {
      if ((found = dynamic_cast<T*>(c.get()))) break;
    }
    lookups_.push_back({type, found});
    return found;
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
  struct Lookup {
    const std::type_info* type;
    void* found;  // a T*, or null: none of the components is a T
  };
  mutable std::vector<Lookup> lookups_;
  std::function<void(GameObject&)> firstActivation_;
  bool activeSelf_ = true;
  bool activeInHierarchy_;
};

template <typename T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}

}  // namespace Platform
