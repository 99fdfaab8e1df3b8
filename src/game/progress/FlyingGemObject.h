#pragma once

#include "engine/core/Engine.h"
#include "game/events/EventChannels.h"
#include "game/progress/GemBarAnimation.h"

namespace capshot {

// The gem that flies out of a broken bottle to the gem counter and pays one gem when it arrives.
class FlyingGemObject : public engine::Component {
 public:
  engine::GameObject* objMove = nullptr;  // the flying part
  BasicEvent* GemChangeEvent = nullptr;
  GemBarAnimation* gemBar = nullptr;             // the counter that hops when it arrives
  std::function<engine::Vec3()> targetPosition;  // where the counter is, in the world
  float flightSeconds = 0.8f;

  // The pay-out: destroys the object 2 seconds later, one gem, the gem channel, the sound.
  void OnCallMe();

 protected:
  void Start() override;

 private:
  engine::Task Fly();
  engine::Task DestroyLater();
  bool paid_ = false;
};

}  // namespace capshot
