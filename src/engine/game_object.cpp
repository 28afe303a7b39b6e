#include "engine/game_object.h"

#include <algorithm>

#include "engine/engine.h"

namespace Platform {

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
  lookups_.clear();
  engine_->Register(raw);
  if (!engine_->IsLoadingScene() && activeInHierarchy_) engine_->ActivateComponent(raw);
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  if (value && firstActivation_) {
    auto build = std::move(firstActivation_);
    firstActivation_ = nullptr;
    build(*this);
    if (activeSelf_ == value) return;
  }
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
      engine_->graveyard_.emplace_back().push_back(std::move(*it));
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

}  // namespace Platform
