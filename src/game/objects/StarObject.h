#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/levels/Level.h"

namespace engine {
class Transform;
}

namespace capshot {

// Places a star or gem pickup from its level record and moves it back and forth while play runs.
//
// The motion is anchored to where the pickup was placed and runs on the pickup's own clock, which
// only advances while the level reports GameStart: asking for the motion again (the level going live
// after the build) never shifts its path, and a level being built holds its pickups still.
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

  // Seconds of motion run so far (advances only while the level is live).
  float motionTime() const { return motionTime_; }
  bool HasMotion() const { return hasMotion_; }

 protected:
  void Update() override;
  void FixedUpdate() override;

 private:
  void ApplyMotion();

  bool hasMotion_ = false;
  bool anchored_ = false;
  float motionTime_ = 0;
};

}  // namespace capshot
