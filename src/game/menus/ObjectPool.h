#pragma once

#include <vector>

#include "engine/core/Engine.h"

namespace capshot {

// Reusable copies of one object template. The engine copies no live object: every copy, the first
// ones and those the pool grows by, is built from the template.
class ObjectPool {
 public:
  ObjectPool() = default;
  // Builds `size` idle copies under parent; `size` is also the number of idle copies CleanUpObjects keeps.
  ObjectPool(engine::World& world, engine::Template objectTemplate, int size, engine::GameObject* parent);

  // An idle copy, or a new one under the parent of the first copy handed out; still inactive (the
  // caller activates it). nullptr, logged, when the pool has neither idle nor handed-out copies.
  engine::GameObject* Get();
  // Takes a copy back: deactivated and idle again.
  void Deactive(engine::GameObject* object);
  // Takes every handed-out copy back, keeping at most max_size idle and destroying the rest.
  void CleanUpObjects();
  // Destroys every copy.
  void ClearAll();

  size_t IdleCount() const { return deactiveGroup.size(); }
  size_t ActiveCount() const { return activeGroup.size(); }
  int MaxSize() const { return max_size; }

 private:
  engine::GameObject* Make(engine::GameObject* parent);
  void DestroyObject(const engine::Ref<engine::GameObject>& object);

  engine::World* world_ = nullptr;
  engine::Template template_;
  std::vector<engine::Ref<engine::GameObject>> deactiveGroup;  // a stack: top = back
  std::vector<engine::Ref<engine::GameObject>> activeGroup;
  int max_size = 0;
};

}  // namespace capshot
