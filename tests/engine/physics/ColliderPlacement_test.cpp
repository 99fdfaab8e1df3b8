#include <gtest/gtest.h>

#include <functional>
#include <vector>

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

// A static collider (no body of its own) deep under objects that move in every way an object can: its
// shape follows each move of any ancestor, a re-parenting and a move of its own, and stays put
// between them.
TEST(ColliderPlacement, StaticColliderFollowsEveryMoveOfItsAncestors) {
  World world;
  auto& physics = world.AddSystem(std::make_unique<PhysicsWorld2D>(world, Vec2{0, 0}));
  GameObject* root = world.scene().CreateObject("Root");
  GameObject* mid = world.scene().CreateObject("Mid", root);
  GameObject* wall = world.scene().CreateObject("Wall", mid);
  wall->AddComponent<BoxCollider2D>()->SetSize({1, 1});
  GameObject* elsewhere = world.scene().CreateObject("Elsewhere");
  elsewhere->transform().SetPosition({-20, 0, 0});
  auto hitAt = [&](Vec2 p) { return !physics.OverlapPoint(p).empty(); };
  world.RunFrames(2);
  EXPECT_TRUE(hitAt({0, 0}));

  struct Move {
    const char* what;
    std::function<void()> move;
    Vec2 expected;
  };
  const std::vector<Move> moves = {
      {"root moved",
       [&] {
         root->transform().SetPosition({5, 0, 0});
       },
       {5, 0}},
      {"middle moved locally",
       [&] {
         mid->transform().SetLocalPosition({0, 3, 0});
       },
       {5, 3}},
      {"root turned", [&] { root->transform().SetRotationZ(90); }, {2, 0}},
      {"root scaled",
       [&] {
         root->transform().SetLocalScale({2, 2, 1});
       },
       {-1, 0}},
      {"re-parented", [&] { mid->transform().SetParent(&elsewhere->transform(), false); }, {-20, 3}},
      {"own move",
       [&] {
         wall->transform().SetLocalPosition({1, 0, 0});
       },
       {-19, 3}},
  };
  for (const Move& m : moves) {
    m.move();
    world.RunFrames(2);
    EXPECT_TRUE(hitAt(m.expected)) << m.what;
    world.RunFrames(2);
    EXPECT_TRUE(hitAt(m.expected)) << m.what << ", later";
  }
}

}  // namespace
}  // namespace engine
