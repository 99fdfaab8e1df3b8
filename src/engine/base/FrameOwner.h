#pragma once

#include <string>

#include "engine/base/Life.h"

namespace engine {

// What a frame task or a tween belongs to, as the scheduler and the tweens see it (they sit below the
// scene, so they know owners only through this): both end once the owner's life is over, pause while
// it is not active, and name it in their log lines. Components and scene objects are owners.
class FrameOwner {
 public:
  virtual const LifeToken& ownerLife() const = 0;
  virtual bool ownerActive() const = 0;
  virtual std::string ownerName() const = 0;

 protected:
  FrameOwner() = default;
  FrameOwner(const FrameOwner&) = default;
  FrameOwner& operator=(const FrameOwner&) = default;
  ~FrameOwner() = default;
};

}  // namespace engine
