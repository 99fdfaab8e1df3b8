/*
 * Passes a bottle's requests on to its face controller and animation, doing nothing when the
 * pointer is null or the component is no longer alive.
 */
#include "game/objects/BottleFace.h"

#include "engine/core/GameObject.h"
#include "game/looks/FaceAnimation.h"
#include "game/looks/FaceController.h"

namespace capshot {

FaceController* BottleFace::ControllerOf(engine::GameObject* faceObject) {
  if (!faceObject) return nullptr;
  // A controller on the object itself wins over one further down.
  if (auto* c = faceObject->GetComponent<FaceController>()) return c;
  return faceObject->GetComponentInChildren<FaceController>(true);
}

FaceAnimation* BottleFace::Show(FaceController* face, const FaceData& data) {
  if (!face || !face->IsAlive()) return nullptr;
  face->UpdateFace(data);
  // May be null, which SetLose accepts.
  return face->faceAnimation.get();
}

void BottleFace::SetLose(FaceAnimation* animation) {
  if (animation && animation->IsAlive()) animation->lose = true;
}

void BottleFace::Talk(FaceController* face) {
  if (face && face->IsAlive()) face->OnTalking();
}

}  // namespace capshot
