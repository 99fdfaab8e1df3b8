/*
 * Stores a wind record and applies it to the zone from a task that waits, frame by frame, until
 * platformObj is set.
 */
#include "game/physics/WindsObject.h"

#include "engine/core/Engine.h"
#include "game/scene/LevelObjectPlacement.h"

namespace capshot {

void WindsObject::SetData(const WindData& data) {
  windData = data;
  StartTask([](WindsObject* self) -> engine::Task {
    while (!self->platformObj) co_await engine::NextFrame();
    // Read after the wait, so the latest record is applied.
    const WindData& d = self->windData;
    LevelObjectPlacement::Apply(*self->platformObj, d.position, d.scale, d.rotate);
  }(this));
}

WindData WindsObject::GetData() const {
  // Until the zone is set, the stored record is the answer.
  if (!platformObj) return windData;
  const TransformData t = LevelObjectPlacement::Read(*platformObj);
  WindData d;
  d.position = t.position;
  d.scale = t.scale;
  d.rotate = t.rotate;
  return d;
}

}  // namespace capshot
