/*
 * Registers the effector with its world's physics system when enabled and unregisters it when
 * disabled, if that system exists.
 */
#include "engine/physics/AreaEffector2D.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld2D.h"

namespace engine {

void AreaEffector2D::OnEnable() {
  if (auto* p = world().GetSystem<PhysicsWorld2D>()) p->Register(this);
}

void AreaEffector2D::OnDisable() {
  if (auto* p = world().GetSystem<PhysicsWorld2D>()) p->Unregister(this);
}

}  // namespace engine
