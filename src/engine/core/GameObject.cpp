/*
 * Keeps the object tree consistent: parent and child links, the cached active flag that flows down
 * from them, and component ownership. Activation and parent changes share one path: the links or
 * flags change first, RefreshActiveInHierarchy brings the subtree's caches up to date, and then
 * the scene is told so it can run the hooks. Look-ups by name walk the same child lists and skip
 * objects that are no longer alive.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name, uint64_t id)
    : scene_(scene), id_(id), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::RefreshActiveInHierarchy() {
  const bool now = activeSelf_ && life_->alive && (!parent_ || parent_->activeInHierarchy_);
  // Unchanged here means unchanged below: each child's flag already follows this one.
  if (now == activeInHierarchy_) return;
  // Stored before the recursion below, because each child reads its parent's cached flag.
  activeInHierarchy_ = now;
  // The frame loops follow at once, before any OnEnable or OnDisable can look at them.
  for (const auto& c : components_) {
    Scene::RefreshInFrame(*c);
    if (now)
      scene_.Enlist(*c);
    else
      scene_.NoteLeftLoops(*c);
  }
  for (GameObject* child : children_) child->RefreshActiveInHierarchy();
}

void GameObject::ChangeActive(bool active) {
  if (!IsAlive()) return;
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  scene_.NoteActiveFlagChanged();
  RefreshActiveInHierarchy();
  const bool now = activeInHierarchy();
  // Hooks run only if the effective flag flipped: switching on a child of an inactive parent
  // changes activeSelf_ alone.
  if (was != now) scene_.OnActiveChanged(*this, now);
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->EngineAttach(*this);
  // Stored before the scene hears of it, since that call may run Awake, whose look-ups should find
  // this component.
  components_.push_back(std::move(component));
  scene_.OnComponentAttached(*raw);
  return raw;
}

// A null newParent makes this a root.
void GameObject::Reparent(GameObject* newParent) {
  if (newParent == parent_ || newParent == this || (newParent && !newParent->IsAlive())) return;
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) return;  // would make a cycle
  const bool was = activeInHierarchy();
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  parent_ = newParent;
  if (newParent) newParent->children_.push_back(this);
  scene_.NoteCompositionChanged();
  RefreshActiveInHierarchy();
  transform_.Touch();
  const bool now = activeInHierarchy();
  if (was != now) scene_.OnActiveChanged(*this, now);
}

// "a/b" looks for child "a", then for "b" under it. The first living match at each level is final,
// with no backtracking to a later sibling of the same name.
GameObject* GameObject::Find(const std::string& path) const {
  const GameObject* at = this;
  size_t start = 0;
  while (at && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const GameObject* next = nullptr;
    for (GameObject* child : at->children_)
      if (child->IsAlive() && child->name_ == part) {
        next = child;
        break;
      }
    at = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(at == this ? nullptr : at);
}

// Inactive objects are found too.
GameObject* GameObject::FindDeep(const std::string& name) const {
  for (GameObject* child : children_) {
    if (!child->IsAlive()) continue;
    if (child->name_ == name) return child;
    if (GameObject* found = child->FindDeep(name)) return found;
  }
  return nullptr;
}

}  // namespace engine
