/*
 * Builds tweens that write a Transform's position, rotation about z and scale. Whole-vector tweens
 * pass Add two callbacks, one that captures the start value and one that blends from it to the
 * goal; single-number tweens pass To a getter and a setter. The callbacks hold a raw pointer to
 * the transform, so they must not run once it is gone; each tween is given the transform's object
 * as its target.
 */
#include "engine/core/SceneTweens.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

TweenHandle SceneTweens::Move(Transform& t, Vec3 to, float duration) {
  // Both callbacks copy the pointer, not the value, so the start one writes is the start the other
  // reads. It is filled when the first callback runs, not here: from x 2 to x 10, p = 0.25 gives
  // 4.
  auto start = std::make_shared<Vec3>();
  Transform* tp = &t;
  return Add(
      &t.gameObject(), duration, [start, tp] { *start = tp->position(); },
      [start, tp, to](float p) { tp->SetPosition(Vec3::Lerp(*start, to, p)); });
}

TweenHandle SceneTweens::MoveLocal(Transform& t, Vec3 to, float duration) {
  auto start = std::make_shared<Vec3>();
  Transform* tp = &t;
  return Add(
      &t.gameObject(), duration, [start, tp] { *start = tp->localPosition(); },
      [start, tp, to](float p) { tp->SetLocalPosition(Vec3::Lerp(*start, to, p)); });
}

TweenHandle SceneTweens::MoveX(Transform& t, float to, float duration) {
  Transform* tp = &t;
  return To(
      &t.gameObject(), [tp] { return tp->position().x; },
      [tp](float v) {
        // Reads the position afresh at each step and replaces x alone, so y and z keep what others
        // wrote meanwhile and a MoveY can run alongside.
        Vec3 p = tp->position();
        tp->SetPosition({v, p.y, p.z});
      },
      to, duration);
}

TweenHandle SceneTweens::MoveY(Transform& t, float to, float duration) {
  Transform* tp = &t;
  return To(
      &t.gameObject(), [tp] { return tp->position().y; },
      [tp](float v) {
        Vec3 p = tp->position();
        tp->SetPosition({p.x, v, p.z});
      },
      to, duration);
}

TweenHandle SceneTweens::MoveLocalX(Transform& t, float to, float duration) {
  Transform* tp = &t;
  return To(
      &t.gameObject(), [tp] { return tp->localPosition().x; },
      [tp](float v) {
        Vec3 p = tp->localPosition();
        tp->SetLocalPosition({v, p.y, p.z});
      },
      to, duration);
}

TweenHandle SceneTweens::MoveLocalY(Transform& t, float to, float duration) {
  Transform* tp = &t;
  return To(
      &t.gameObject(), [tp] { return tp->localPosition().y; },
      [tp](float v) {
        Vec3 p = tp->localPosition();
        tp->SetLocalPosition({p.x, v, p.z});
      },
      to, duration);
}

TweenHandle SceneTweens::RotateZ(Transform& t, float toDegrees, float duration) {
  Transform* tp = &t;
  // The angle is handed over as a plain number with no wrap at 360: from 350 to 10 is a change of
  // -340, not +20.
  return To(
      &t.gameObject(), [tp] { return tp->localRotationZ(); }, [tp](float v) { tp->SetLocalRotationZ(v); },
      toDegrees, duration);
}

TweenHandle SceneTweens::Scale(Transform& t, Vec3 to, float duration) {
  auto start = std::make_shared<Vec3>();
  Transform* tp = &t;
  return Add(
      &t.gameObject(), duration, [start, tp] { *start = tp->localScale(); },
      [start, tp, to](float p) { tp->SetLocalScale(Vec3::Lerp(*start, to, p)); });
}

}  // namespace engine
