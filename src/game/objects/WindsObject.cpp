/*
 * Applies a wind record to the zone as soon as the object is active and platformObj is set, and
 * reads the zone back as a record. placePending_ carries a placement over from SetData to
 * OnEnable.
 */
#include "game/objects/WindsObject.h"

#include "engine/core/Engine.h"
#include "game/objects/LevelObjectPlacement.h"

namespace capshot {

void WindsObject::SetData(const WindData& data) {
  windData = data;
  placePending_ = true;
  WaitAndPlace();
}

void WindsObject::OnEnable() {
  // Built inside a hidden container: the wait could not run then, so it runs now.
  if (placePending_) WaitAndPlace();
}

void WindsObject::WaitAndPlace() {
  // One wait is enough: it reads windData only when it places the zone, so a record set meanwhile
  // is the one applied.
  if (!gameObject().activeInHierarchy() || IsTaskRunning(placeTask_)) return;
  placeTask_ = StartTask([](WindsObject* self) -> engine::Task {
    while (!self->platformObj) co_await engine::NextFrame();
    const WindData& d = self->windData;
    LevelObjectPlacement::Apply(*self->platformObj, d.position, d.scale, d.rotate);
    self->placePending_ = false;
  }(this));
}

WindData WindsObject::GetData() const {
  if (!platformObj) return windData;
  const TransformData t = LevelObjectPlacement::Read(*platformObj);
  WindData d;
  d.position = t.position;
  d.scale = t.scale;
  d.rotate = t.rotate;
  return d;
}

}  // namespace capshot
