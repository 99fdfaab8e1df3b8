/*
 * Gives a class one shared instance per world, either as a plain object or as a component on a
 * scene object. The instances are registered in the World, so every access goes through
 * World::Current() and nothing is held in a static here. For components, the awake and destroy
 * hooks keep that registration in step with the object's life, while the auto-create kinds are
 * registered by their first Instance() call.
 */
#pragma once

#include <typeindex>

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeName.h"
#include "engine/core/World.h"

namespace engine {

// A plain object with one shared instance, created on first access and kept for the world's life.
template <class T>
class Singleton {
 public:
  static T& Instance() {
    World& w = World::Current();
    if (T* t = w.FindPlainSingleton<T>()) return *t;
    return w.EmplacePlainSingleton<T>();
  }
  static bool HasInstance() { return World::Current().FindPlainSingleton<T>() != nullptr; }
};

// Combines two choices: whether the object outlives a screen rebuild, and whether Instance() may
// build it when none exists.
enum class SingletonKind { Scene, Persistent, PersistentAutoCreate, SceneAutoCreate };

// The component singletons. "Persistent" objects leave their parent and survive every screen
// rebuild; auto-created ones make their own object on first access.
template <class T, SingletonKind Kind>
class SingletonComponent : public Component {
 public:
  // The live instance, or nullptr (for the scene kinds, once its object is destroyed).
  static T* Instance() {
    World& w = World::Current();
    if (Component* c = w.FindComponentSingleton<T>()) return static_cast<T*>(c);
    if constexpr (Kind == SingletonKind::PersistentAutoCreate || Kind == SingletonKind::SceneAutoCreate) {
      // Nothing new is built during shutdown, so callers must expect nullptr even from the
      // auto-create kinds. An instance already registered was returned above.
      if (w.IsQuitting()) return nullptr;
      return AutoCreate(w);
    }
    return nullptr;
  }
  // Never creates. For the auto-create kinds it stays false while a component sits in the scene
  // that no Instance() call has registered yet.
  static bool HasInstance() { return World::Current().FindComponentSingleton<T>() != nullptr; }

 protected:
  bool EngineAwake() override {
    World& w = world();
    Component* current = w.FindComponentSingleton<T>();
    if constexpr (Kind == SingletonKind::SceneAutoCreate) {
      // This kind only reports a duplicate; both components stay, and the registered one remains
      // the instance.
      if (current && current != this)
        Log(LogLevel::Error, EngineLogTag(), "There is more than one " + TypeNameOf<T>() + " in the scene.");
      return true;
    } else {
      // The first one registered wins. The later one takes its whole GameObject with it, other
      // components included, and returns false.
      if (current && current != this) {
        gameObject().scene().Destroy(&gameObject());
        return false;
      }
      // PersistentAutoCreate is left out: one placed in the scene is registered and made
      // persistent by AutoCreate, on the first Instance() call.
      if constexpr (Kind == SingletonKind::Scene || Kind == SingletonKind::Persistent)
        w.SetComponentSingleton(typeid(T), this);
      if constexpr (Kind == SingletonKind::Persistent) MakePersistent();
      return true;
    }
  }

  void EngineDestroy() override {
    World& w = world();
    // A duplicate being destroyed must not clear the entry of the instance that stays, hence the
    // comparison with this.
    if (w.FindComponentSingleton<T>() == this) w.SetComponentSingleton(typeid(T), nullptr);
  }

 private:
  void MakePersistent() {
    // Detaching comes first because DestroyNonPersistent judges root objects: left under a parent,
    // this one would go with that parent's tree. The world pose is kept.
    transform().SetParent(nullptr, true);
    gameObject().MarkPersistent();
  }

  static T* AutoCreate(World& w) {
    const std::string& name = TypeNameOf<T>();
    Log(LogLevel::Info, EngineLogTag(), "Don't have " + name + " on Scene");
    // Inactive objects count too, so a switched-off instance is adopted rather than doubled. The
    // list is in attach order, so front() is the oldest.
    std::vector<T*> found = w.scene().template FindObjectsOfType<T>(true);
    T* instance = nullptr;
    if (found.size() > 1)
      Log(LogLevel::Error, EngineLogTag(), "There is more than one " + name + " in the scene.");
    if (!found.empty()) {
      instance = found.front();
    } else {
      GameObject* object = w.scene().CreateObject(name);
      instance = object->AddComponent<T>();
    }
    // If T's own waking calls Instance(), that inner call finds the attached component and
    // registers it; the outer call then returns the same one instead of registering again.
    if (Component* c = w.FindComponentSingleton<T>()) return static_cast<T*>(c);  // set while creating
    w.SetComponentSingleton(typeid(T), instance);
    if constexpr (Kind == SingletonKind::PersistentAutoCreate) instance->MakePersistent();
    return instance;
  }
};

// T passes itself as the argument when it derives from one of these aliases, which is what makes
// the casts from Component* to T* valid.
template <class T>
using SingletonSceneBehavior = SingletonComponent<T, SingletonKind::Scene>;
template <class T>
using SingletonPersistent = SingletonComponent<T, SingletonKind::Persistent>;
template <class T>
using SingletonPersistentAutoCreate = SingletonComponent<T, SingletonKind::PersistentAutoCreate>;
template <class T>
using SingletonSceneAutoCreate = SingletonComponent<T, SingletonKind::SceneAutoCreate>;

}  // namespace engine
