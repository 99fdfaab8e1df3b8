#pragma once

#include <cstdint>
#include <string>

#include "engine/base/FrameOwner.h"
#include "engine/base/Life.h"
#include "engine/core/ComponentType.h"
#include "engine/core/PointerEvent.h"
#include "engine/tasks/TaskId.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider2D;
struct Collision2D;
class Task;

// Behaviour attached to one object. The scene drives the lifecycle through non-virtual entry points
// and calls the protected hooks below, so no override can skip the engine's own bookkeeping.
class Component : public FrameOwner {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  bool isActiveAndEnabled() const;
  // False once destroyed (or its object destroyed), even before the memory goes at the end of the frame.
  bool IsAlive() const { return life_->alive; }
  const LifeToken& life() const { return life_; }

  template <class T>
  T* GetComponent() const;

  // Starts a frame task owned by this component: it runs at once up to its first wait, pauses while
  // this component's object is inactive and is stopped when the component or its object is destroyed.
  TaskId StartTask(Task task);
  void StopTask(TaskId id);
  void StopAllTasks();
  bool IsTaskRunning(TaskId id) const;

  // As the owner of its tasks: they pause while its object is inactive in the hierarchy.
  const LifeToken& ownerLife() const override { return life_; }
  bool ownerActive() const override;
  std::string ownerName() const override { return name(); }

  // Called by the engine only.
  void EngineAttach(GameObject& owner) { owner_ = &owner; }

  // The per-frame hooks a component class overrides; the scene visits a component only in the loops
  // of the hooks it has.
  enum FrameHook : std::uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4 };
  static constexpr std::uint8_t kAllFrameHooks = kFixedUpdateHook | kUpdateHook | kLateUpdateHook;
  template <class T>
  static constexpr std::uint8_t FrameHooksOf() {
    return static_cast<std::uint8_t>((FrameHooks<T>::kInheritsFixedUpdate ? 0 : kFixedUpdateHook) |
                                     (FrameHooks<T>::kInheritsUpdate ? 0 : kUpdateHook) |
                                     (FrameHooks<T>::kInheritsLateUpdate ? 0 : kLateUpdateHook));
  }
  std::uint8_t frameHooks() const { return frameHooks_; }
  ComponentTypes::Slot typeSlot() const { return typeSlot_; }

 protected:
  friend class Scene;
  friend class World;
  friend class InputRouter;
  friend class PhysicsDispatch;
  friend class GameObject;
  template <class>
  friend struct FrameHooks;

  // For a setting other components read through the hierarchy (a canvas group's interactable flag):
  // readers that cached it against the scene's composition version look again.
  void NoteSettingChanged();

  // Engine bases (singletons) hook creation and destruction here; game code uses Awake/OnDestroy.
  // Returning false from EngineAwake means the component removed itself (a second singleton copy).
  virtual bool EngineAwake() { return true; }
  virtual void EngineDestroy() {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnCollisionExit2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}
  virtual void OnTriggerExit2D(Collider2D&) {}
  // `other` is the object hit; `emitter` the object whose particle system emitted the particle.
  virtual void OnParticleCollision(GameObject& /*other*/, GameObject& /*emitter*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
  virtual void OnPointerClick(const PointerEvent&) {}
  virtual void OnBeginDrag(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnEndDrag(const PointerEvent&) {}
  // True when this component wants pointer events (the input router only asks those that do).
  virtual bool WantsPointer() const { return false; }

 private:
  GameObject* owner_ = nullptr;
  LifeToken life_ = std::make_shared<Life>();
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableDelivered_ = false;
  bool started_ = false;
  bool queuedForStart_ = false;
  bool destroyDelivered_ = false;
  bool constructing_ = false;
  // Started, enabled, alive and its object active in the hierarchy: the one flag the frame loops test
  // (kept by Scene::RefreshInFrame wherever one of the four changes).
  bool inFrame_ = false;
  std::uint8_t frameHooks_ = kAllFrameHooks;  // a component added without its class is asked every hook
  std::uint8_t listed_ = 0;  // the frame loops (FrameHook bits) whose lists hold this component now
  ComponentTypes::Slot typeSlot_ = ComponentTypes::Unknown();
  std::uint64_t order_ = 0;  // attach order in the scene: look-ups answer as a scan in that order would
};

}  // namespace engine

// Component::GetComponent is defined in GameObject.h, which every user of components includes.
