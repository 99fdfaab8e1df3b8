#include "game/objects/StarObject.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/objects/LevelReport.h"

namespace capshot {

namespace {
bool ApproximatelyZero(float v) { return std::fabs(v) < 1e-5f; }
}  // namespace

void StarObject::Init(const Star& record) {
  star = record;
  type = record.type;
  if (starObj) {
    starObj->SetLocalPosition({record.x, record.y, 0});
    starObj->SetLocalEulerAngles({record.rotationX, record.rotationY, record.rotationZ});
  }
  if (particle) particle->SetLocalPosition(transform().localPosition());
  if (starObj)
    if (auto* sprite = starObj->gameObject().GetComponent<engine::SpriteRenderer>())
      sprite->SetSize({record.scaleX, record.scaleY});
  speed = {record.speed.x, record.speed.y};
  timeMoving = record.timeMoving;
  if (timeMoving <= 0 && record.IsMoving()) {
    // A moving pickup without a trip time would flip ends every frame.
    engine::Log(engine::LogLevel::Warning, "[StarObject]",
                "moving pickup without timeMoving; using " + std::to_string(kDefaultTimeMoving) + " s");
    timeMoving = kDefaultTimeMoving;
  }
  CheckMovingPlatform();
}

void StarObject::CheckMovingPlatform() {
  if (gameObject().activeInHierarchy() && _isMoving && !(speed.x == 0 && speed.y == 0)) UpdateMovingData();
}

void StarObject::UpdateMovingData() {
  dMove = {0, 0};
  // The path starts where the pickup was placed, however often the motion is asked for.
  if (!anchored_) {
    startPosition = transform().localPosition().xy();
    anchored_ = true;
  }
  hasMotion_ = !ApproximatelyZero(speed.x) || !ApproximatelyZero(speed.y);
  motionTime_ = 0;
  ApplyMotion();
}

void StarObject::OnStopMoving() { hasMotion_ = false; }

void StarObject::ApplyMotion() {
  // 0 -> 1 -> 0 over two legs of timeMoving seconds each.
  const float legs = motionTime_ / timeMoving;
  const float phase = std::fmod(legs, 2.0f);
  const float along = phase <= 1.0f ? phase : 2.0f - phase;
  engine::Vec3 p = transform().localPosition();
  if (!ApproximatelyZero(speed.x)) p.x = startPosition.x + speed.x * along;
  if (!ApproximatelyZero(speed.y)) p.y = startPosition.y + speed.y * along;
  dMove = engine::Vec2{p.x, p.y} - startPosition;
  transform().SetLocalPosition(p);
}

void StarObject::Update() {
  // Nothing to hand on while the three flags agree (every frame but the ones after a change).
  if (_isMoving == isMoving && _isMoving == isMovingResetData) return;
  LevelReport* report = LevelReport::Current();
  if (!report || !report->GameStart()) return;
  if (_isMoving != isMoving) {
    _isMoving = isMoving;
    isMovingResetData = isMoving;
  } else if (_isMoving != isMovingResetData) {
    _isMoving = isMovingResetData;
    isMoving = isMovingResetData;
  }
}

void StarObject::FixedUpdate() {
  // In step with the physics, as the platforms: a lid meets the pickup where it is drawn.
  if (!hasMotion_ || timeMoving <= 0) return;
  LevelReport* report = LevelReport::Current();
  if (!report || !report->GameStart()) return;
  motionTime_ += world().time().fixedDeltaTime;
  ApplyMotion();
}

}  // namespace capshot
