/*
 * Shows no faces: lookups return nullptr and the other calls do nothing, so callers must accept
 * null.
 */
#include "game/physics/BottleFace.h"

namespace capshot {

FaceController* BottleFace::ControllerOf(engine::GameObject*) { return nullptr; }
FaceAnimation* BottleFace::Show(FaceController*, const FaceData&) { return nullptr; }
void BottleFace::SetLose(FaceAnimation*) {}
void BottleFace::Talk(FaceController*) {}

}  // namespace capshot
