/*
 * Owns the game objects and takes their components through life: Awake, OnEnable, Start, the frame
 * hooks, OnDisable and OnDestroy. Delivery flags on each component record which hooks it has had,
 * so the several paths that can lead to one hook do not repeat it. Destruction has two stages:
 * Destroy runs the hooks and marks things dead at once, while FlushDestroyed later clears the raw
 * pointer lists and frees the memory. Hooks may change the scene while it is being walked, which
 * is why the loops here use indexes, copies and repeated checks.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <exception>

#include "engine/base/Log.h"
#include "engine/core/World.h"

namespace engine {

Scene::Scene(World& world) : world_(world) {}

Scene::~Scene() {
  // Roots returns a copy, and Destroy frees nothing, so the pointers hold for the whole loop.
  // Children go with their roots.
  for (GameObject* root : Roots()) Destroy(root);
  FlushDestroyed();
}

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name), nextId_++);
  GameObject* raw = object.get();
  objects_.push_back(std::move(object));
  // A dead parent is ignored and the object stays a root. Under an inactive parent the cached flag
  // is already off before the first component is attached.
  if (parent && parent->IsAlive()) raw->Reparent(parent);
  return raw;
}

// Exceptions end here as a log entry, so one failing hook does not stop the caller from serving
// other components.
void Scene::InvokeSafely(Component& component, const char* hook, void (*call)(Component&)) {
  try {
    call(component);
  } catch (const std::exception& e) {
    Log(LogLevel::Error, "[Scene]", component.name() + " " + hook + " failed: " + e.what());
  } catch (...) {
    Log(LogLevel::Error, "[Scene]", component.name() + " " + hook + " failed");
  }
}

void Scene::LogHookFailure(Component& component, const char* hook, const char* what) {
  Log(LogLevel::Error, "[Scene]",
      component.name() + " " + hook + " failed" + (what ? std::string(": ") + what : std::string()));
}

void Scene::Awaken(Component& c) {
  if (c.awoken_ || !c.IsAlive()) return;
  // Set before the call, so an Awake that leads back here does not run twice. It stays set when
  // EngineAwake returns false, which skips only Awake itself.
  c.awoken_ = true;
  if (!c.EngineAwake()) return;
  InvokeSafely(c, "Awake", [](Component& x) { x.Awake(); });
}

void Scene::DeliverEnable(Component& c) {
  if (c.enableDelivered_ || !c.IsAlive()) return;
  c.enableDelivered_ = true;
  InvokeSafely(c, "OnEnable", [](Component& x) { x.OnEnable(); });
  // Queued once however often it is switched on and off before RunStarts, and not again after
  // Start has run.
  if (!c.started_ && !c.queuedForStart_) {
    c.queuedForStart_ = true;
    startQueue_.push_back(&c);
  }
}

void Scene::DeliverDisable(Component& c) {
  // A component that never got OnEnable gets no OnDisable.
  if (!c.enableDelivered_) return;
  c.enableDelivered_ = false;
  InvokeSafely(c, "OnDisable", [](Component& x) { x.OnDisable(); });
}

void Scene::OnComponentAttached(Component& c) {
  NoteCompositionChanged();
  c.order_ = nextOrder_++;
  components_.push_back(&c);
  Enlist(c);
  // Slots index the table directly: the first component with slot 5 grows it to 6 lists. Slot 0
  // collects those added without their type.
  if (c.typeSlot_ >= byType_.size()) byType_.resize(c.typeSlot_ + 1);
  byType_[c.typeSlot_].push_back(&c);
  // Hooks wait for EndConstruction, so an Awake can find components attached after its own.
  if (IsConstructing()) {
    c.constructing_ = true;
    constructed_.push_back(&c);
    return;
  }
  if (!c.gameObject().activeInHierarchy()) return;  // Awake waits until the object is activated
  Awaken(c);
  // Checked again because Awake may have destroyed or disabled the component, or deactivated its
  // object.
  if (c.IsAlive() && c.enabled_ && c.gameObject().activeInHierarchy()) DeliverEnable(c);
}

void Scene::EndConstruction() {
  // Constructions nest: leaving an inner one takes the depth from 2 to 1 and returns, and only the
  // outermost delivers the hooks.
  if (constructionDepth_ == 0 || --constructionDepth_ > 0) return;
  // Moved to a local list, so a hook that starts another construction fills a fresh one.
  std::vector<Component*> built = std::move(constructed_);
  constructed_.clear();
  // Cleared for the whole batch before the first Awake, so that a hook which enables or activates
  // another of these components takes effect at once.
  for (Component* c : built) c->constructing_ = false;
  for (Component* c : built) {
    // Components of an inactive object are left for ActivateTree to awaken.
    if (!c->IsAlive() || !c->gameObject().activeInHierarchy()) continue;
    Awaken(*c);
    if (c->IsAlive() && c->enabled_ && c->gameObject().activeInHierarchy()) DeliverEnable(*c);
  }
}

void Scene::Enlist(Component& c) {
  // Hooks the class has but whose list does not hold the component yet: hooks 011 with 001 listed
  // leaves 010. A component switched off and on again before CompactLoops keeps its bit and its
  // place, so it is not added twice.
  const std::uint8_t missing = c.frameHooks_ & static_cast<std::uint8_t>(~c.listed_);
  if (!missing || !c.IsAlive() || !c.enabled_ || !c.gameObject().activeInHierarchy()) return;
  // With orders 1, 4 and 7 in the list, order 5 goes in before 7.
  auto place = [&c](std::vector<Component*>& list) {
    // The newest component goes last; one switched on again finds its place by attach order.
    if (list.empty() || list.back()->order_ < c.order_)
      list.push_back(&c);
    else
      list.insert(std::upper_bound(list.begin(), list.end(), c.order_,
                                   [](std::uint64_t order, const Component* x) { return order < x->order_; }),
                  &c);
  };
  if (missing & Component::kFixedUpdateHook) place(fixedUpdaters_);
  if (missing & Component::kUpdateHook) place(updaters_);
  if (missing & Component::kLateUpdateHook) place(lateUpdaters_);
  c.listed_ |= missing;
  ++loopsVersion_;
}

void Scene::CompactLoops() {
  loopsStale_ = false;
  const std::pair<std::vector<Component*>*, std::uint8_t> lists[] = {
      {&fixedUpdaters_, Component::kFixedUpdateHook},
      {&updaters_, Component::kUpdateHook},
      {&lateUpdaters_, Component::kLateUpdateHook}};
  for (const auto& [list, bit] : lists)
    list->erase(std::remove_if(list->begin(), list->end(),
                               [bit = bit](Component* c) {
                                 if (c->IsAlive() && c->enabled_ && c->gameObject().activeInHierarchy())
                                   return false;
                                 // The bit must go together with the entry, or Enlist would take
                                 // the component as still listed and never put it back.
                                 c->listed_ &= static_cast<std::uint8_t>(~bit);
                                 return true;
                               }),
                list->end());
}

void Scene::OnComponentEnabledChanged(Component& c) {
  NoteCompositionChanged();
  RefreshInFrame(c);
  if (c.enabled_)
    Enlist(c);
  else
    NoteLeftLoops(c);
  // While constructing, only the flag and the lists change; EndConstruction reads enabled_ when it
  // delivers the hooks.
  if (c.constructing_ || !c.gameObject().activeInHierarchy()) return;
  if (c.enabled_) {
    Awaken(c);
    DeliverEnable(c);
  } else {
    DeliverDisable(c);
  }
}

void Scene::OnActiveChanged(GameObject& object, bool nowActive) {
  if (nowActive)
    ActivateTree(object);
  else
    DeactivateTree(object);
}

void Scene::ActivateTree(GameObject& o) {
  if (!o.IsAlive() || !o.activeSelf_) return;
  // Indexed, with the size read afresh, because a hook may add components and reallocate the
  // vector. The reference c stays good, as each component has its own allocation.
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (c.constructing_ || !c.IsAlive()) continue;
    Awaken(c);
    if (c.IsAlive() && c.enabled_ && o.activeInHierarchy()) DeliverEnable(c);
  }
  // Hooks may reparent or destroy children, so a copy is walked and a child that has since left
  // this parent is skipped.
  std::vector<GameObject*> kids = o.children_;
  for (GameObject* child : kids)
    if (child->parent_ == &o) ActivateTree(*child);
}

void Scene::DeactivateTree(GameObject& o) {
  // Tasks and tweens of the object pause with it (the scheduler and the tweens skip inactive owners).
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (!c.IsAlive()) continue;
    DeliverDisable(c);
  }
  std::vector<GameObject*> kids = o.children_;
  // A child that was switched off itself had its OnDisable then, so its branch is passed over.
  for (GameObject* child : kids)
    if (child->parent_ == &o && child->activeSelf_) DeactivateTree(*child);
}

// Children first, the deepest first: a child's OnDisable and OnDestroy still find its parent whole,
// as the parent's own teardown would expect to find its children already gone.
void Scene::DestroyTree(GameObject& o) {
  // Set first, so that a hook calling Destroy on this object returns at once instead of starting a
  // second teardown.
  o.dying_ = true;
  std::vector<GameObject*> kids = o.children_;
  for (GameObject* child : kids)
    if (!child->dying_) DestroyTree(*child);
  // A pass of its own: the object's components are stopped and disabled before the first of them
  // gets OnDestroy.
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (!c.IsAlive()) continue;
    world_.tasks().StopAllOf(&c);
    DeliverDisable(c);
  }
  for (size_t i = 0; i < o.components_.size(); ++i) {
    Component& c = *o.components_[i];
    if (!c.IsAlive() || c.destroyDelivered_) continue;
    c.destroyDelivered_ = true;
    // One that never woke, say on an object never activated, has nothing to undo and gets no
    // OnDestroy.
    if (c.awoken_) {
      c.EngineDestroy();
      InvokeSafely(c, "OnDestroy", [](Component& x) { x.OnDestroy(); });
    }
  }
  // Life ends only after the hooks, so components of one object can still find each other with
  // GetComponent during OnDestroy.
  for (auto& c : o.components_) {
    c->life_->alive = false;
    c->inFrame_ = false;
  }
  o.life_->alive = false;
  o.activeInHierarchy_ = false;
}

void Scene::Destroy(GameObject* object) {
  if (!object || !object->IsAlive() || object->dying_) return;
  NoteCompositionChanged();
  DestroyTree(*object);
  // Only the top of the tree is unlinked, since its parent lives on and would otherwise keep a
  // pointer to freed memory. Links inside the dead tree stay.
  if (GameObject* p = object->parent_) {
    auto& siblings = p->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
    object->parent_ = nullptr;
  }
  hasDead_ = true;
}

void Scene::Destroy(Component* c) {
  if (!c || !c->IsAlive() || c->destroyDelivered_) return;
  NoteCompositionChanged();
  world_.tasks().StopAllOf(c);
  DeliverDisable(*c);
  c->destroyDelivered_ = true;
  if (c->awoken_) {
    c->EngineDestroy();
    InvokeSafely(*c, "OnDestroy", [](Component& x) { x.OnDestroy(); });
  }
  c->life_->alive = false;
  c->inFrame_ = false;
  // The object itself lives on and still holds the dead component; look-ups pass over it until
  // FlushDestroyed erases it.
  hasDead_ = true;
}

void Scene::FlushDestroyed() {
  if (!hasDead_) return;
  hasDead_ = false;
  auto dead = [](Component* c) { return !c->IsAlive(); };
  // The raw pointer lists are cleared while the components still exist, because the test reads
  // each one's life flag.
  for (std::vector<Component*>* list : {&components_, &fixedUpdaters_, &updaters_, &lateUpdaters_})
    list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
  for (std::vector<Component*>& list : byType_)
    list.erase(std::remove_if(list.begin(), list.end(), dead), list.end());
  startQueue_.erase(std::remove_if(startQueue_.begin(), startQueue_.end(), dead), startQueue_.end());
  constructed_.erase(std::remove_if(constructed_.begin(), constructed_.end(), dead), constructed_.end());
  for (auto& o : objects_) {
    if (!o->IsAlive()) continue;
    auto& list = o->components_;
    // Erasing the owning pointer frees the component, so this must come after the lists above.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& c) { return !c->IsAlive(); }),
               list.end());
  }
  // Dead objects go last: their children lists point only at other dead objects.
  std::vector<std::unique_ptr<GameObject>> released;
  // Stable, so survivors keep their creation order, on which the first match in Find depends: A,
  // dead B, C becomes A, C, B.
  auto split =
      std::stable_partition(objects_.begin(), objects_.end(), [](const auto& o) { return o->IsAlive(); });
  // Moved out first, so objects_ holds only living objects by the time the destructors run.
  for (auto it = split; it != objects_.end(); ++it) released.push_back(std::move(*it));
  objects_.erase(split, objects_.end());
  released.clear();
}

// Returns the earliest created match; inactive objects are not found.
GameObject* Scene::Find(const std::string& name) const {
  for (const auto& o : objects_)
    if (o->IsAlive() && o->name() == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
  for (const auto& o : objects_)
    if (o->IsAlive() && o->tag() == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o->IsAlive() && o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

std::vector<GameObject*> Scene::Roots() const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (o->IsAlive() && !o->parent()) out.push_back(o.get());
  return out;
}

size_t Scene::ObjectCount() const {
  size_t n = 0;
  for (const auto& o : objects_) n += o->IsAlive();
  return n;
}

// Only the root's flag counts: a persistent object below a root that is not persistent goes with
// it.
void Scene::DestroyNonPersistent() {
  for (GameObject* root : Roots())
    if (!root->IsPersistent()) Destroy(root);
}

void Scene::RunStarts() {
  // A Start may enable or add components, which queue up anew and are started within this same
  // call.
  while (!startQueue_.empty()) {
    std::vector<Component*> batch = std::move(startQueue_);
    startQueue_.clear();
    for (Component* c : batch) {
      // Cleared even when Start is not run: a component disabled by now leaves the queue, and its
      // next OnEnable queues it again.
      c->queuedForStart_ = false;
      if (!c->IsAlive() || c->started_) continue;
      if (c->enabled_ && c->gameObject().activeInHierarchy()) {
        c->started_ = true;
        RefreshInFrame(*c);
        InvokeSafely(*c, "Start", [](Component& x) { x.Start(); });
      }
    }
  }
}

// The list holds only components whose frameHooks_ include this hook, in attach order.
void Scene::RunFixedUpdate() {
  RunHook(fixedUpdaters_, "FixedUpdate", [](Component& x) { x.FixedUpdate(); });
}

void Scene::RunUpdate() {
  RunHook(updaters_, "Update", [](Component& x) { x.Update(); });
}

void Scene::RunLateUpdate() {
  RunHook(lateUpdaters_, "LateUpdate", [](Component& x) { x.LateUpdate(); });
}

namespace {
template <class Fn>
void ForEachActive(const std::vector<Component*>& components, Fn&& fn) {
  // The count is taken once, so components attached during the broadcast are not visited, and
  // indexing survives a reallocation.
  const size_t n = components.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components[i];
    if (c->IsAlive() && c->enabled() && c->gameObject().activeInHierarchy()) fn(*c);
  }
}
}  // namespace

void Scene::BroadcastPause(bool paused) {
  // The lambda captures paused, so it cannot become the plain function pointer InvokeSafely takes.
  // The try sits inside it, letting the walk go on after a logged failure.
  ForEachActive(components_, [paused](Component& c) {
    try {
      c.OnApplicationPause(paused);
    } catch (const std::exception& e) {
      Log(LogLevel::Error, "[Scene]", c.name() + " OnApplicationPause failed: " + e.what());
    }
  });
}

void Scene::BroadcastFocus(bool focused) {
  ForEachActive(components_, [focused](Component& c) {
    try {
      c.OnApplicationFocus(focused);
    } catch (const std::exception& e) {
      Log(LogLevel::Error, "[Scene]", c.name() + " OnApplicationFocus failed: " + e.what());
    }
  });
}

// Runs no teardown: OnDisable and OnDestroy come when the objects are destroyed.
void Scene::BroadcastQuit() {
  ForEachActive(components_, [](Component& c) {
    try {
      c.OnApplicationQuit();
    } catch (const std::exception& e) {
      Log(LogLevel::Error, "[Scene]", c.name() + " OnApplicationQuit failed: " + e.what());
    }
  });
}

}  // namespace engine
