#pragma once

#include <memory>

namespace engine {

// Shared flag that outlives its object: a reference holding it can tell "gone" without touching
// freed memory. It turns false as soon as the object is destroyed, before the memory goes.
struct Life {
  bool alive = true;
};
using LifeToken = std::shared_ptr<Life>;

// A weak reference to a scene object or component. Reads as empty once the target is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : target_(target), life_(target ? target->life() : nullptr) {}
  template <class U>
  Ref(const Ref<U>& other) : target_(other.raw()), life_(other.token()) {}

  T* get() const { return life_ && life_->alive ? target_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  void reset() {
    target_ = nullptr;
    life_.reset();
  }

  T* raw() const { return target_; }
  const LifeToken& token() const { return life_; }

 private:
  T* target_ = nullptr;
  LifeToken life_;
};

}  // namespace engine
