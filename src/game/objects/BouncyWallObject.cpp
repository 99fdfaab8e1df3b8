/*
 * Passes each collision start on to bouncyObject, as long as that wall is alive.
 */
#include "game/objects/BouncyWallObject.h"

#include "engine/core/Engine.h"
#include "game/objects/BouncyObject.h"

namespace capshot {

void BouncyWallObject::OnCollisionEnter2D(const engine::Collision2D&) {
  if (bouncyObject && bouncyObject->IsAlive()) bouncyObject->OnActive();
}

}  // namespace capshot
