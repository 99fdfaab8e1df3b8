#include "game/physics/BouncyObject.h"

#include "engine/core/Engine.h"
#include "engine/ui/Animator.h"
#include "game/scene/LevelObjectPlacement.h"

namespace capshot {

namespace {
// PENDING-SOUND: the sound manager is not merged yet.
void PlayBouncySound() {}
}  // namespace

void BouncyObject::SetData(const BouncyWallData& data) {
  if (platformObj) LevelObjectPlacement::Apply(*platformObj, data.transform);
}

BouncyWallData BouncyObject::GetData() const {
  BouncyWallData d;
  if (platformObj) d.transform = LevelObjectPlacement::Read(*platformObj);
  return d;
}

void BouncyObject::OnActive() {
  if (ani && ani->IsAlive()) ani->SetTrigger(kTriggerActive);
  PlayBouncySound();
}

}  // namespace capshot
