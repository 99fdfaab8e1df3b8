#pragma once

#include <algorithm>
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

  // Changes whenever an object gains or loses a component or a parent, a component is switched on or
  // off, or a component's setting that others read changes (NoteSettingChanged): a reader caches what
  // it learnt from the objects around it against this number.
  std::uint64_t compositionVersion() const { return compositionVersion_; }
  void NoteCompositionChanged() { ++compositionVersion_; }

  // Changes whenever any object's own active flag changes: one who set some objects' flags can tell
  // that nobody has switched them since.
  std::uint64_t activeFlagVersion() const { return activeFlagVersion_; }
  void NoteActiveFlagChanged() { ++activeFlagVersion_; }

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

  // Internals used by GameObject and Component.
  void OnComponentAttached(Component& component);
  void OnActiveChanged(GameObject& object, bool nowActive);
  void OnComponentEnabledChanged(Component& component);
  // The frame loops' lists hold the components that are alive, enabled and active in the hierarchy
  // (and those that stopped being so since the last loop began): an object switched off costs the
  // loops nothing. Enlist puts a component that now takes part back on the lists of its hooks.
  void Enlist(Component& component);
  void NoteLeftLoops(const Component& component) {
    if (component.listed_) loopsStale_ = true;
  }
  void InvokeSafely(Component& component, const char* hook, void (*call)(Component&));
  static void RefreshInFrame(Component& c) {
    c.inFrame_ = c.started_ && c.enabled_ && c.IsAlive() && c.gameObject().activeInHierarchy();
  }

 private:
  void Awaken(Component& c);
  void DeliverEnable(Component& c);
  void DeliverDisable(Component& c);
  void DestroyTree(GameObject& object);
  void ActivateTree(GameObject& object);
  void DeactivateTree(GameObject& object);
  // Calls hook, in attach order, on each live component of `list` that takes part in the frame
  // (started, enabled, active). A hook that throws is logged and the loop goes on with the next.
  template <class Hook>
  void RunHook(std::vector<Component*>& list, const char* name, Hook hook);
  // Drops from the loops' lists what no longer takes part (between loops only).
  void CompactLoops();
  void LogHookFailure(Component& component, const char* hook, const char* what);

  World& world_;
  uint64_t nextId_ = 1;
  int constructionDepth_ = 0;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Component*> components_;
  // The components of each frame loop, in attach order: only those whose class has the hook.
  std::vector<Component*> fixedUpdaters_;
  std::vector<Component*> updaters_;
  std::vector<Component*> lateUpdaters_;
  std::uint64_t compositionVersion_ = 1;
  std::uint64_t activeFlagVersion_ = 1;
  std::uint64_t loopsVersion_ = 0;  // counts insertions into the loops' lists
  bool loopsStale_ = false;
  // Components by exact class (ComponentTypes slot), each list in attach order.
  std::vector<std::vector<Component*>> byType_;
  std::uint64_t nextOrder_ = 1;
  std::vector<Component*> constructed_;
  std::vector<Component*> startQueue_;
  bool hasDead_ = false;
};

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
  // The first match in attach order across every class that is a T.
  T* best = nullptr;
  std::uint64_t bestOrder = 0;
  for (size_t slot = 0; slot < byType_.size(); ++slot) {
    const std::vector<Component*>& list = byType_[slot];
    if (list.empty()) continue;
    if (slot != ComponentTypes::Unknown() &&
        !ComponentTypes::Is<T>(static_cast<ComponentTypes::Slot>(slot), *list.front()))
      continue;
    for (Component* c : list) {
      if (best && c->order_ > bestOrder) break;
      if (!c->IsAlive()) continue;
      if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
      if (slot == ComponentTypes::Unknown() && !dynamic_cast<T*>(c)) continue;
      best = GameObject::As<T>(*c);
      bestOrder = c->order_;
      break;
    }
  }
  return best;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
  std::vector<Component*> found;
  for (size_t slot = 0; slot < byType_.size(); ++slot) {
    const std::vector<Component*>& list = byType_[slot];
    if (list.empty()) continue;
    if (slot != ComponentTypes::Unknown() &&
        !ComponentTypes::Is<T>(static_cast<ComponentTypes::Slot>(slot), *list.front()))
      continue;
    for (Component* c : list) {
      if (!c->IsAlive()) continue;
      if (!includeInactive && !c->gameObject().activeInHierarchy()) continue;
      if (slot == ComponentTypes::Unknown() && !dynamic_cast<T*>(c)) continue;
      found.push_back(c);
    }
  }
  std::sort(found.begin(), found.end(),
            [](const Component* a, const Component* b) { return a->order_ < b->order_; });
  std::vector<T*> out;
  out.reserve(found.size());
  for (Component* c : found) out.push_back(GameObject::As<T>(*c));
  return out;
}

template <class Hook>
void Scene::RunHook(std::vector<Component*>& list, const char* name, Hook hook) {
  if (loopsStale_) CompactLoops();
  // In attach order. Components added during the loop wait for the next frame; one switched on
  // during the loop is inserted in its place and is called if the loop has not passed it yet, as a
  // walk over every component would. One try block for the whole loop, entered again after a
  // failure, so a call costs no more than the checks and the virtual call.
  const std::uint64_t limit = nextOrder_;
  std::uint64_t version = loopsVersion_;
  std::uint64_t lastOrder = 0;
  size_t i = 0;
  Component* current = nullptr;
  for (;;) {
    try {
      for (;;) {
        if (version != loopsVersion_) {
          version = loopsVersion_;
          i = static_cast<size_t>(
              std::upper_bound(list.begin(), list.end(), lastOrder,
                               [](std::uint64_t order, const Component* c) { return order < c->order_; }) -
              list.begin());
        }
        if (i >= list.size()) return;
        Component* c = list[i];
        if (c->order_ >= limit) return;
        lastOrder = c->order_;
        ++i;
        if (c->inFrame_) {
          current = c;
          hook(*c);
        }
      }
    } catch (const std::exception& e) {
      LogHookFailure(*current, name, e.what());
    } catch (...) {
      LogHookFailure(*current, name, nullptr);
    }
  }
}

}  // namespace engine
