/*
 * Copies a bouncy wall's placement between its record and platformObj, and answers a hit by firing
 * the animator trigger and the bounce sound.
 */
#include "game/objects/BouncyObject.h"

#include "engine/core/Engine.h"
#include "engine/ui/Animator.h"
#include "game/audio/SoundManager.h"
#include "game/objects/LevelObjectPlacement.h"

namespace capshot {

void BouncyObject::SetData(const BouncyWallData& data) {
  if (platformObj) LevelObjectPlacement::Apply(*platformObj, data.transform);
}

BouncyWallData BouncyObject::GetData() const {
  BouncyWallData d;
  // Without a platform the record keeps its default placement.
  if (platformObj) d.transform = LevelObjectPlacement::Read(*platformObj);
  return d;
}

void BouncyObject::OnActive() {
  if (ani && ani->IsAlive()) ani->SetTrigger(kTriggerActive);
  if (SoundManager* sound = SoundManager::Instance()) sound->OnBouncy();
}

}  // namespace capshot
