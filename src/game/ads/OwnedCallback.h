#pragma once

#include <functional>
#include <utility>

#include "engine/core/Life.h"

namespace capshot {

// A callback handed to the ad front, with the life of whoever handed it in. It runs at most once,
// and not at all once its owner (when it has one) has been destroyed: an ad can end long after the
// screen that asked for it is gone.
template <class... Args>
class OwnedCallback {
 public:
  using Fn = std::function<void(Args...)>;

  OwnedCallback() = default;
  OwnedCallback(Fn fn, engine::LifeToken owner = nullptr)
      : fn_(std::move(fn)), owner_(std::move(owner)), owned_(owner_ != nullptr) {}

  explicit operator bool() const { return static_cast<bool>(fn_); }
  bool OwnerAlive() const { return !owned_ || owner_->alive; }

  // Taken out of its slot before it runs, so a callback that re-enters cannot run it twice.
  void RunOnce(Args... args) {
    OwnedCallback taken = std::exchange(*this, OwnedCallback{});
    if (taken.fn_ && taken.OwnerAlive()) taken.fn_(args...);
  }
  void Reset() { *this = OwnedCallback{}; }

 private:
  Fn fn_;
  engine::LifeToken owner_;
  bool owned_ = false;
};

}  // namespace capshot
