#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class World;

// Owns every object of the one scene and drives the component lifecycle.
//
// Destroy is immediate in meaning and deferred in memory: the object reads as gone at once (its
// tasks stop, OnDisable and OnDestroy run, it leaves its parent), and its memory is released at the
// end of the frame, so pointers taken earlier in the frame stay safe to test with IsAlive().
// Traversals walk a snapshot by index and skip what died, so components may create, destroy and
// (de)activate objects from any callback.
class Scene {
 public:
  explicit Scene(World& world);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  World& world() const { return world_; }

  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  void Destroy(GameObject* object);
  void Destroy(Component* component);

  // While a construction scope is open, components created in it receive Awake/OnEnable only when the
  // outermost scope closes, so builders can wire authored references first (as an editor would).
  void BeginConstruction() { ++constructionDepth_; }
  void EndConstruction();
  bool IsConstructing() const { return constructionDepth_ > 0; }

  // Look-ups. Name and tag searches see active objects only, as a player would.
  GameObject* Find(const std::string& name) const;
  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  std::vector<GameObject*> Roots() const;
  size_t ObjectCount() const;

  // Destroys every root object that is not persistent (a screen rebuild).
  void DestroyNonPersistent();

  // Frame phases, called by World.
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void FlushDestroyed();
  void BroadcastPause(bool paused);
  void BroadcastFocus(bool focused);
  void BroadcastQuit();

  // Calls fn on each live component that takes part in the frame (started, enabled, active).
  template <class Fn>
  void ForEachRunning(Fn&& fn);

  // Internals used by GameObject and Component.
  void OnComponentAttached(Component& component);
  void OnActiveChanged(GameObject& object, bool nowActive);
  void OnComponentEnabledChanged(Component& component);
  void InvokeSafely(Component& component, const char* hook, void (*call)(Component&));

 private:
  void Awaken(Component& c);
  void DeliverEnable(Component& c);
  void DeliverDisable(Component& c);
  void DestroyTree(GameObject& object);
  void ActivateTree(GameObject& object);
  void DeactivateTree(GameObject& object);

  World& world_;
  uint64_t nextId_ = 1;
  int constructionDepth_ = 0;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  std::vector<Component*> constructed_;
  std::vector<Component*> startQueue_;
  bool hasDead_ = false;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  for (Component* c : components_) {
    if (!c->IsAlive()) continue;
    if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (Component* c : components_) {
    if (!c->IsAlive()) continue;
    if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  return out;
}

template <class Fn>
void Scene::ForEachRunning(Fn&& fn) {
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c->IsAlive() && c->started_ && c->enabled_ && c->gameObject().activeInHierarchy()) fn(*c);
  }
}

}  // namespace engine
