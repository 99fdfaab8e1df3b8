#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/base/FrameOwner.h"
#include "engine/base/Life.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

// A scene object: name, tag, active flag, a place in the transform tree, and components.
// Created and destroyed only through its Scene.
class GameObject final : public FrameOwner {
 public:
  GameObject(Scene& scene, std::string name, uint64_t id);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  uint64_t id() const { return id_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  bool activeSelf() const { return activeSelf_; }
  // Cached: kept up to date whenever this object's or an ancestor's active flag, parent or life changes.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active) {
    if (activeSelf_ != active) ChangeActive(active);  // most calls ask for what already holds
  }

  // False as soon as Destroy is asked for.
  bool IsAlive() const { return life_->alive; }
  const LifeToken& life() const { return life_; }
  bool IsPersistent() const { return persistent_; }

  // As the target of its tweens: they pause while it is inactive in the hierarchy.
  const LifeToken& ownerLife() const override { return life_; }
  bool ownerActive() const override { return activeInHierarchy_; }
  std::string ownerName() const override { return name_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  const std::vector<GameObject*>& children() const { return children_; }
  Scene& scene() const { return scene_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Direct child with this name, or a path "a/b/c" of children.
  GameObject* Find(const std::string& path) const;
  // Any descendant with this name, depth first.
  GameObject* FindDeep(const std::string& name) const;

  // Engine internals.
  void Reparent(GameObject* newParent);
  void MarkPersistent() { persistent_ = true; }
  Component* AttachComponent(std::unique_ptr<Component> component);

 private:
  void ChangeActive(bool active);
  friend class Scene;
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
  template <class T>
  static T* As(Component& c);
  // Recomputes the cached activeInHierarchy of this object and its descendants.
  void RefreshActiveInHierarchy();

  Scene& scene_;
  uint64_t id_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
  bool dying_ = false;
  LifeToken life_ = std::make_shared<Life>();
  Transform transform_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
  auto component = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = component.get();
  raw->typeSlot_ = ComponentTypes::SlotOf<T>();
  raw->frameHooks_ = Component::FrameHooksOf<T>();
  AttachComponent(std::move(component));
  return raw;
}

// A component known to be a T: a plain downcast for component classes, a cast across for interfaces.
template <class T>
T* GameObject::As(Component& c) {
  if constexpr (std::is_base_of_v<Component, T>)
    return static_cast<T*>(&c);
  else
    return dynamic_cast<T*>(&c);
}

template <class T>
T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (ComponentTypes::Is<T>(c->typeSlot_, *c) && c->IsAlive()) return As<T>(*c);
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (c->IsAlive() && ComponentTypes::Is<T>(c->typeSlot_, *c)) out.push_back(As<T>(*c));
  return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
  if (!IsAlive() || (!includeInactive && !activeSelf_)) return;
  for (const auto& c : components_) {
    if (!c->IsAlive() || !ComponentTypes::Is<T>(c->typeSlot_, *c)) continue;
    out.push_back(As<T>(*c));
    if (firstOnly) return;
  }
  for (GameObject* child : children_) {
    child->CollectInChildren(out, includeInactive, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  std::vector<T*> out;
  CollectInChildren(out, includeInactive, true);
  return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  CollectInChildren(out, includeInactive, false);
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (T* t = o->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return owner_->GetComponent<T>();
}

}  // namespace engine
