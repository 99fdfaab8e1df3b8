/*
 * Passes each collision on to the linked BouncyObject, whatever hit the wall, while that object is
 * alive.
 */
#include "game/physics/BouncyWallObject.h"

#include "engine/core/Engine.h"
#include "game/physics/BouncyObject.h"

namespace capshot {

void BouncyWallObject::OnCollisionEnter2D(const engine::Collision2D&) {
  if (bouncyObject && bouncyObject->IsAlive()) bouncyObject->OnActive();
}

}  // namespace capshot
