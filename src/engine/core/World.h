#pragma once

#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/base/Math.h"
#include "engine/base/Time.h"
#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneTweens.h"
#include "engine/core/Template.h"
#include "engine/core/TypeSlot.h"
#include "engine/tasks/TaskScheduler.h"

namespace engine {

// A device-side service that takes part in the frame: input, the HTTP poll, physics, rendering,
// audio. Systems run in the order they were added.
class ISystem {
 public:
  virtual ~ISystem() = default;
  virtual void OnFrameBegin() {}             // input events, network poll
  virtual void OnFixedStep(float /*dt*/) {}  // physics step and contact dispatch
  virtual void OnRender(float /*interpolation*/) {}
  virtual void OnFrameEnd() {}
};

// Everything one running game (or one test) owns: the scene, the clock, tasks, tweens, templates,
// singleton instances and the device systems. Exactly one world is current at a time.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* CurrentOrNull();

  Scene& scene() { return *scene_; }
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  TaskScheduler& tasks() { return *tasks_; }
  SceneTweens& tweens() { return *tweens_; }
  TemplateRegistry& templates() { return templates_; }
  InputQueue& input() { return input_; }
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  float interpolation() const { return interpolation_; }
  // The one source of random draws (seeded from --seed by the runner).
  Random& random() { return random_; }
  // The next frame's fixed steps count from zero, as in a fresh world: a level built right after this
  // gets the same steps on the same frames however long the program ran before.
  void RestartFixedStepPhase();

  template <class T>
  T& AddSystem(std::unique_ptr<T> system);
  template <class T>
  T* GetSystem() const;

  // One frame of the loop: input, fixed steps, Update, tasks, tweens, LateUpdate, render,
  // end-of-frame tasks, release of destroyed objects.
  void RunFrame(double realDeltaSeconds);
  void RunFrames(int frames, double frameSeconds = 1.0 / 60.0);
  void RunSeconds(double seconds, double frameSeconds = 1.0 / 60.0);
  // Runs frames until pred() holds or maxSeconds of frame time passed; returns whether it held.
  bool RunUntil(const std::function<bool()>& pred, double maxSeconds, double frameSeconds = 1.0 / 60.0);

  // Application events as a phone delivers them.
  void SendPause(bool paused);
  void SendFocus(bool focused);
  void SendQuit();
  bool IsQuitting() const { return quitting_; }

  // Builds a template under parent and places its root at a world position and rotation.
  GameObject* Instantiate(const Template& tmpl, GameObject* parent = nullptr, Vec3 position = {},
                          float rotationZ = 0);
  GameObject* Instantiate(const std::string& templateName, GameObject* parent = nullptr, Vec3 position = {},
                          float rotationZ = 0);

  // Singleton instances live here rather than in statics, so every world starts fresh.
  template <class T>
  T* FindPlainSingleton() const;
  template <class T>
  T& EmplacePlainSingleton();
  Component* FindComponentSingleton(std::type_index type) const;
  template <class T>
  Component* FindComponentSingleton() const {
    return ComponentSingletonAt(TypeSlots::Of<T>());
  }
  void SetComponentSingleton(std::type_index type, Component* instance);
  void ClearComponentSingletons();

 private:
  std::unique_ptr<Scene> scene_;
  std::unique_ptr<TaskScheduler> tasks_;
  std::unique_ptr<SceneTweens> tweens_;
  TemplateRegistry templates_;
  InputQueue input_;
  Screen screen_;
  Time time_;
  Random random_;
  double accumulator_ = 0;
  float interpolation_ = 0;
  bool quitting_ = false;
  std::vector<std::unique_ptr<ISystem>> systems_;
  Component* ComponentSingletonAt(std::size_t slot) const {
    return slot < componentSingletons_.size() ? componentSingletons_[slot].get() : nullptr;
  }

  std::unordered_map<std::type_index, std::shared_ptr<void>> plainSingletons_;  // owns them
  std::vector<void*> plainSingletonIndex_;                                      // by TypeSlots number
  std::vector<Ref<Component>> componentSingletons_;                             // by TypeSlots number
  World* previous_ = nullptr;
};

template <class T>
T& World::AddSystem(std::unique_ptr<T> system) {
  T& ref = *system;
  systems_.push_back(std::move(system));
  return ref;
}

template <class T>
T* World::GetSystem() const {
  for (const auto& s : systems_)
    if (auto* t = dynamic_cast<T*>(s.get())) return t;
  return nullptr;
}

template <class T>
T* World::FindPlainSingleton() const {
  const std::size_t slot = TypeSlots::Of<T>();
  return slot < plainSingletonIndex_.size() ? static_cast<T*>(plainSingletonIndex_[slot]) : nullptr;
}

template <class T>
T& World::EmplacePlainSingleton() {
  auto instance = std::make_shared<T>();
  T& ref = *instance;
  const std::size_t slot = TypeSlots::Of<T>();
  if (slot >= plainSingletonIndex_.size()) plainSingletonIndex_.resize(slot + 1, nullptr);
  plainSingletonIndex_[slot] = &ref;
  plainSingletons_[std::type_index(typeid(T))] = std::move(instance);
  return ref;
}

}  // namespace engine
