/*
 * Places a bouncy wall from its record and answers a hit with an animation trigger and a sound.
 * Without platformObj, SetData does nothing and GetData returns a default record.
 */
#include "game/physics/BouncyObject.h"

#include "engine/core/Engine.h"
#include "engine/ui/Animator.h"
#include "game/scene/LevelObjectPlacement.h"
#include "game/ui/SoundManager.h"

namespace capshot {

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
  if (SoundManager* sound = SoundManager::Instance()) sound->OnBouncy();
}

}  // namespace capshot
