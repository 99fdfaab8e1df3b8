/*
 * Places a pickup from its record and moves it with endless ping-pong tweens, one per axis that
 * has a travel. Init ends by asking for the motion, which starts only if the object is active;
 * otherwise CheckMovingPlatform has to be called again later. The tweens are found and killed
 * through the game object.
 */
#include "game/physics/StarObject.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/play/LevelReport.h"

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
  // Read after starObj is placed, so the particle gets the new position if starObj is this
  // object's own transform.
  if (particle) particle->SetLocalPosition(transform().localPosition());
  if (starObj)
    if (auto* sprite = starObj->gameObject().GetComponent<engine::SpriteRenderer>())
      sprite->SetSize({record.scaleX, record.scaleY});
  speed = {record.speed.x, record.speed.y};
  timeMoving = record.timeMoving;
  if (timeMoving <= 0 && !(ApproximatelyZero(speed.x) && ApproximatelyZero(speed.y))) {
    // A moving pickup without a trip time would flip ends every frame.
    engine::Log(engine::LogLevel::Warning, "[StarObject]",
                "moving pickup without timeMoving; using " + std::to_string(kDefaultTimeMoving) + " s");
    timeMoving = kDefaultTimeMoving;
  }
  CheckMovingPlatform();
}

void StarObject::CheckMovingPlatform() {
  // This test is for exact zero, while UpdateMovingData ignores travel under 0.00001 on each axis,
  // so a tiny speed passes here yet starts no tween.
  if (gameObject().activeInHierarchy() && _isMoving && !(speed.x == 0 && speed.y == 0)) UpdateMovingData();
}

void StarObject::UpdateMovingData() {
  dMove = {0, 0};
  auto& tweens = world().tweens();
  // A second call (the level going live after Init) restarts the motion rather than stacking it.
  tweens.Kill(&gameObject());
  engine::Transform& t = transform();
  const engine::Vec3 p = t.localPosition();
  // speed is a distance, not a rate: from x = 3 with speed.x = 2 and timeMoving = 2, the pickup
  // reaches 5 after 2 s and is back at 3 after 4 s.
  if (!ApproximatelyZero(speed.x))
    tweens.MoveLocalX(t, p.x + speed.x, timeMoving).SetLoops(-1, engine::LoopType::PingPong);
  if (!ApproximatelyZero(speed.y))
    tweens.MoveLocalY(t, p.y + speed.y, timeMoving).SetLoops(-1, engine::LoopType::PingPong);
}

void StarObject::OnStopMoving() { world().tweens().Kill(&gameObject()); }

void StarObject::Update() {
  LevelReport* report = LevelReport::Current();
  if (!report || !report->GameStart()) return;
  // Whichever public flag differs from _isMoving is copied to the other two, and isMoving is
  // looked at first. If only isMovingResetData turns false, all three end up false.
  if (_isMoving != isMoving) {
    _isMoving = isMoving;
    isMovingResetData = isMoving;
  } else if (_isMoving != isMovingResetData) {
    _isMoving = isMovingResetData;
    isMoving = isMovingResetData;
  }
}

}  // namespace capshot
