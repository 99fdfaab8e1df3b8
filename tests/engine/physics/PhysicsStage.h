// A world with physics and a way to put boxes in it, for the physics tests.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::test {

struct PhysicsStage {
  World world;
  PhysicsWorld2D& physics = world.AddSystem(std::make_unique<PhysicsWorld2D>(world));

  GameObject* Box(const std::string& name, Vec2 at, Vec2 size, bool dynamic, GameObject* parent = nullptr) {
    GameObject* o = world.scene().CreateObject(name, parent);
    o->transform().SetPosition({at.x, at.y});
    if (dynamic) o->AddComponent<Rigidbody2D>();
    o->AddComponent<BoxCollider2D>()->SetSize(size);
    return o;
  }
};

}  // namespace engine::test
