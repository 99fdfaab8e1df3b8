#include "game/objects/LevelObjectPlacement.h"

namespace capshot {

void LevelObjectPlacement::Apply(engine::Transform& t, const Vector2Data& position, const Vector2Data& scale,
                                 const Vector3Data& rotate) {
  t.SetLocalPosition({position.x, position.y, 0});
  t.SetLocalEulerAngles({rotate.x, rotate.y, rotate.z});
  // Level files carry no depth scale; a flat 0 keeps what an exported scene had.
  t.SetLocalScale({scale.x, scale.y, 0});
}

TransformData LevelObjectPlacement::Read(const engine::Transform& t) {
  TransformData d;
  const engine::Vec3 p = t.localPosition();
  const engine::Vec3 e = t.localEulerAngles();
  const engine::Vec3 s = t.localScale();
  d.position = {p.x, p.y};
  d.scale = {s.x, s.y};
  d.rotate = {e.x, e.y, t.localRotationZ()};
  return d;
}

}  // namespace capshot
