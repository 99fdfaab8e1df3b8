#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/levels/Level.h"

namespace engine {
class BoxCollider2D;
class Rigidbody2D;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace capshot {

// A platform of the level: placed and sized from its record, and, while the level is live, sliding
// back and forth along x and y and swinging about z, each motion on its own ping-pong leg.
//
// The motion runs on the platform's own clock, which only advances while the level reports
// GameStart, so a level that is being built or torn down holds its platforms still. The first time
// a platform moves it takes a kinematic body (unless it has one), and the motion goes through it:
// lids resting on the platform ride with it and a swinging platform strikes what it meets. A
// platform that never moves keeps its plain collider, so its pose reads back exactly as placed.
class PlatformObject : public engine::Component {
 public:
  // Authored.
  engine::Transform* platformObj = nullptr;         // the platform body (the template root)
  Platform platform;                                // the record it was built from
  std::vector<engine::SpriteRenderer*> listResize;  // further sprites sized with the platform
  float speedRotate = 0;                            // seconds of one swing leg
  float maxRotate = 0;                              // swing end angle about z, degrees
  engine::Vec2 speed;                               // travel per axis of one slide leg
  float timeMoving = 2;                             // seconds of one slide leg
  bool isMoving = true;
  bool isMovingResetData = true;
  bool _isMoving = true;
  engine::SpriteRenderer* sprite = nullptr;           // own sprite, fetched when the object starts
  engine::SpriteRenderer* outline = nullptr;          // shadow drawn under the platform
  engine::BoxCollider2D* platformcollider = nullptr;  // own collider
  int leanId = -1;
  engine::Vec2 dMove;
  engine::Vec2 startPosition;

  // Places the platform from its record and sizes its parts once its sprite is known.
  void Init(const Platform& record);
  // The platform as it stands now, as a level record.
  Platform getPlatformData() const;
  // isUpdate false first reads the record back from the scene (a platform rebuilt where it stands).
  void SetUpData(bool isUpdate = true);
  // Starts the motion the record asks for; a motion already running is left alone.
  void CheckMovingPlatform();
  // Outline, collider and resized sprites follow the own sprite; the sprite gets the record's size.
  void DoResize();

  // Seconds of motion run so far (advances only while the level is live).
  float motionTime() const { return motionTime_; }
  bool HasMotion() const { return !motions_.empty(); }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void FixedUpdate() override;
  void Update() override;

 private:
  enum class Axis { X, Y, RotationZ };
  struct Motion {
    Axis axis;
    float from;
    float delta;
    float duration;
  };

  void SetUpMotion();
  void StopMotion();
  bool LevelIsLive() const;
  engine::SpriteRenderer* OwnSprite() const;
  engine::BoxCollider2D* OwnCollider() const;
  engine::Transform& Body() const;
  void ApplyMotion();
  engine::Rigidbody2D* MotionBody();
  void ResizeIfPending();

  std::vector<Motion> motions_;
  float motionTime_ = 0;
  bool resizePending_ = false;
};

}  // namespace capshot
