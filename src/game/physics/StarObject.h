#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/levels/Level.h"

namespace engine {
class Transform;
}

namespace capshot {

// Places a star or gem pickup from its level record and moves it back and forth while play runs.
class StarObject : public engine::Component {
 public:
  static constexpr float kDefaultTimeMoving = 2;

  int type = 0;
  engine::Transform* starObj = nullptr;   // the visible pickup (authored)
  engine::Transform* particle = nullptr;  // its particle effect (authored)
  Star star;
  engine::Vec2 dMove{};
  engine::Vec2 startPosition{};
  engine::Vec2 speed{};
  float timeMoving = kDefaultTimeMoving;
  bool isMoving = true;
  bool isMovingResetData = true;
  bool _isMoving = true;

  void Init(const Star& record);
  // Starts the motion when the pickup is live, allowed to move and has a travel.
  void CheckMovingPlatform();
  void UpdateMovingData();
  void OnStopMoving();

 protected:
  void Update() override;
};

}  // namespace capshot
