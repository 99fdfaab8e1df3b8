/*
 * Builds a platform from its level record and, when it moves, swings it between its start pose and
 * an offset or target angle. SetUpData writes the record to the scene and rebuilds the motions;
 * FixedUpdate then advances one shared clock and places the platform from it while the level is
 * live. The sprite is drawn taller than the record by kExtra, so DoResize follows SetUpData, and
 * Update keeps the collider at the plain height.
 */
#include "game/objects/PlatformObject.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/objects/LevelReport.h"
#include "game/objects/RecordPose.h"

namespace capshot {

namespace {

constexpr float kExtra = Platform::kSpriteExtraHeight;

// 0 -> 1 -> 0 -> 1 ... over legs of one unit each.
float PingPong(float legs) {
  // Legs of 0.5, 1.5 and 2.5 all give 0.5: on the way out, on the way back as 2 - 1.5, and out
  // again once fmod has dropped a full cycle.
  const float phase = std::fmod(legs, 2.0f);
  return phase <= 1.0f ? phase : 2.0f - phase;
}

// The shortest turn from one angle to another, as a rotation tween takes it.
float DeltaAngle(float from, float to) {
  // The result lies above -180 and up to 180. From 350 to 10 the remainder is -340, which becomes
  // 20, so the platform turns through zero.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

void SetSizeIfChanged(engine::BoxCollider2D* collider, engine::Vec2 size) {
  // Every size change rebuilds the shape; the per-frame rule must not do that when nothing moved.
  if (collider && collider->size() != size) collider->SetSize(size);
}

}  // namespace

void PlatformObject::Awake() {
  if (!platformObj) platformObj = &transform();
  if (!platformcollider) platformcollider = GetComponent<engine::BoxCollider2D>();
}

void PlatformObject::Start() {
  if (!sprite) sprite = GetComponent<engine::SpriteRenderer>();
  ResizeIfPending();
}

void PlatformObject::OnEnable() { ResizeIfPending(); }

void PlatformObject::ResizeIfPending() {
  // OnEnable can come before Start has found the sprite; the flag then stays set and Start does
  // the resize.
  if (!resizePending_ || !sprite) return;
  resizePending_ = false;
  DoResize();
}

engine::Transform& PlatformObject::Body() const { return platformObj ? *platformObj : transform(); }

engine::SpriteRenderer* PlatformObject::OwnSprite() const {
  if (sprite) return sprite;
  return Body().gameObject().GetComponent<engine::SpriteRenderer>();
}

engine::BoxCollider2D* PlatformObject::OwnCollider() const {
  if (platformcollider) return platformcollider;
  return Body().gameObject().GetComponent<engine::BoxCollider2D>();
}

bool PlatformObject::LevelIsLive() const {
  const LevelReport* report = LevelReport::Current();
  return report && report->GameStart();
}

void PlatformObject::Init(const Platform& record) {
  platform = record;
  SetUpData(true);
  if (!gameObject().activeInHierarchy()) {
    // Built inside a hidden container: sized once it shows and has started.
    resizePending_ = true;
    return;
  }
  StartTask([](PlatformObject* self) -> engine::Task {
    while (!self->sprite) co_await engine::NextFrame();
    self->DoResize();
  }(this));
}

Platform PlatformObject::getPlatformData() const {
  Platform p;
  const engine::Transform& t = Body();
  WriteLocalPose(t, p);
  if (const engine::SpriteRenderer* s = OwnSprite()) {
    const engine::Vec2 size = s->size();
    p.scaleX = size.x;
    // DoResize makes the sprite taller than the record's scaleY, so its height is converted and
    // not copied.
    p.scaleY = Platform::ScaleYFromSpriteHeight(size.y);
  }
  p.timeMoving = timeMoving;
  p.speed = {speed.x, speed.y};
  p.speedRotate = speedRotate;
  p.maxRotate = maxRotate;
  return p;
}

void PlatformObject::SetUpData(bool isUpdate) {
  if (!isUpdate) platform = getPlatformData();
  world().tweens().Kill(&Body().gameObject());
  // SetUpMotion refuses a list that is not empty, so the old motions must go before new ones can
  // start from the pose written below.
  StopMotion();

  engine::Transform& t = Body();
  t.SetLocalPosition({platform.x, platform.y, 0});
  t.SetLocalEulerAngles({platform.rotationX, platform.rotationY, platform.rotationZ});
  if (engine::SpriteRenderer* s = OwnSprite()) s->SetSize({platform.scaleX, platform.scaleY});
  SetSizeIfChanged(OwnCollider(), {platform.scaleX, platform.scaleY});
  // A kinematic body takes the new pose as a jump, not as a move with speed.
  if (auto* rb = t.gameObject().GetComponent<engine::Rigidbody2D>()) rb->SyncFromTransform();

  speed = {platform.speed.x, platform.speed.y};
  timeMoving = platform.timeMoving;
  speedRotate = platform.speedRotate;
  maxRotate = platform.maxRotate;
  CheckMovingPlatform();
}

void PlatformObject::CheckMovingPlatform() {
  if (!_isMoving) return;
  const bool slides = !(speed.x == 0 && speed.y == 0);
  if (!slides && engine::Approximately(speedRotate, 0)) return;
  SetUpMotion();
}

void PlatformObject::SetUpMotion() {
  if (!gameObject().activeInHierarchy()) return;
  // The level manager asks again when play starts; a second set of legs from a point already
  // under way would pull the platform off its path.
  if (!motions_.empty()) return;
  dMove = {};
  const engine::Transform& t = Body();
  const engine::Vec3 pos = t.localPosition();
  startPosition = pos.xy();
  auto add = [&](Axis axis, float from, float delta, float duration) {
    // ApplyMotion divides by the duration, so zero must not get through; in this form the test
    // also turns away NaN.
    if (!(duration > 0)) {
      engine::Log(engine::LogLevel::Error, "[Platform]",
                  name() + ": a motion needs a positive duration; the platform stays still on that axis");
      return;
    }
    motions_.push_back({axis, from, delta, duration});
  };
  // speed is the distance of one leg and timeMoving the time it takes, so a full cycle lasts twice
  // timeMoving.
  if (!engine::Approximately(speed.x, 0)) add(Axis::X, pos.x, speed.x, timeMoving);
  if (!engine::Approximately(speed.y, 0)) add(Axis::Y, pos.y, speed.y, timeMoving);
  // maxRotate is the local angle to reach, not an amount to add, and speedRotate is the time of
  // one leg.
  if (!engine::Approximately(maxRotate, 0)) {
    const float from = t.localRotationZ();
    add(Axis::RotationZ, from, DeltaAngle(from, maxRotate), speedRotate);
  }
  motionTime_ = 0;
}

void PlatformObject::StopMotion() {
  motions_.clear();
  motionTime_ = 0;
}

void PlatformObject::FixedUpdate() {
  // The clock stands still while the level is not live, so the path goes on from the same point
  // afterwards.
  if (motions_.empty() || !LevelIsLive()) return;
  motionTime_ += world().time().fixedDeltaTime;
  ApplyMotion();
}

void PlatformObject::ApplyMotion() {
  engine::Transform& t = Body();
  engine::Vec3 local = t.localPosition();
  float rotation = t.localRotationZ();
  for (const Motion& m : motions_) {
    // Worked out from the start value and not from the last step, so position errors do not pile
    // up. With from 2, delta 4 and duration 2, time 1 gives 4, time 2 gives 6 and time 3 gives 4
    // again.
    const float value = m.from + m.delta * PingPong(motionTime_ / m.duration);
    switch (m.axis) {
      case Axis::X:
        local.x = value;
        break;
      case Axis::Y:
        local.y = value;
        break;
      case Axis::RotationZ:
        rotation = value;
        break;
    }
  }
  dMove = local.xy() - startPosition;

  engine::Rigidbody2D* rb = MotionBody();
  if (rb && rb->isActiveAndEnabled() && rb->simulated() &&
      rb->bodyType() == engine::RigidbodyType2D::Kinematic) {
    // The motions are in local space but the body is moved in world space, so the parent's
    // transform and turn are applied first.
    const engine::Transform* parent = t.parent();
    const engine::Vec2 worldPos = parent ? parent->TransformPoint(local.xy()) : local.xy();
    const float worldRot = rotation + (parent ? parent->rotationZ() : 0);
    rb->MovePosition(worldPos);
    rb->MoveRotation(worldRot);
    return;
  }
  t.SetLocalPosition(local);
  t.SetLocalRotationZ(rotation);
}

engine::Rigidbody2D* PlatformObject::MotionBody() {
  engine::GameObject& body = Body().gameObject();
  // An existing body keeps its type; if that is not kinematic, ApplyMotion writes the transform
  // instead.
  if (auto* rb = body.GetComponent<engine::Rigidbody2D>()) return rb;
  auto* rb = body.AddComponent<engine::Rigidbody2D>();
  rb->SetBodyType(engine::RigidbodyType2D::Kinematic);
  return rb;
}

void PlatformObject::DoResize() {
  engine::SpriteRenderer* own = OwnSprite();
  if (!own) return;
  // Expects the plain size that SetUpData leaves on the sprite. A second run without SetUpData in
  // between would add kExtra to the outline twice.
  const engine::Vec2 size = own->size();
  if (outline) outline->SetSize({size.x, size.y + kExtra});
  SetSizeIfChanged(OwnCollider(), size);
  for (engine::SpriteRenderer* s : listResize)
    if (s) s->SetSize({size.x, size.y + kExtra});
  own->SetSize({platform.scaleX, platform.scaleY + kExtra});
}

void PlatformObject::Update() {
  if (!sprite || !LevelIsLive()) return;
  if (_isMoving != isMoving) {
    // Must change before SetUpData, which reads it to decide whether to build motions. Passing
    // false there takes the current pose as the new record, so the platform starts or stops where
    // it is.
    _isMoving = isMoving;
    isMovingResetData = isMoving;
    SetUpData(false);
    DoResize();
  } else if (isMoving != isMovingResetData) {
    // A change to isMovingResetData alone goes back to the stored record, pose included.
    isMoving = isMovingResetData;
    _isMoving = isMovingResetData;
    SetUpData(true);
    DoResize();
  }
  const engine::Vec2 size = sprite->size();
  SetSizeIfChanged(OwnCollider(), {size.x, size.y - kExtra});
}

}  // namespace capshot
