#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

// A body built at the origin and moved while not simulated (a template placed after it was made)
// must have its shapes where its object is once it is switched on.
TEST(ColliderPlacement, BodyMovedWhileNotSimulatedKeepsItsShapesOnTheObject) {
  World world;
  auto& physics = world.AddSystem(std::make_unique<PhysicsWorld2D>(world, Vec2{0, 0}));
  GameObject* o = world.scene().CreateObject("Box");
  auto* body = o->AddComponent<Rigidbody2D>();
  body->SetSimulated(false);
  GameObject* child = world.scene().CreateObject("Part", o);
  child->AddComponent<BoxCollider2D>()->SetSize({1, 1});
  world.RunFrames(1);
  o->transform().SetPosition({4, 2, 0});
  body->SetSimulated(true);
  world.RunFrames(2);
  EXPECT_FALSE(physics.OverlapPoint({4, 2}).empty());
  EXPECT_TRUE(physics.OverlapPoint({8, 4}).empty());
  EXPECT_TRUE(physics.OverlapPoint({0, 0}).empty());
}

}  // namespace
}  // namespace engine
