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

// Outlines are split once and the pieces reused: a collider given new corners, or two colliders whose
// corners differ only slightly, must each get the shape of their own corners.
TEST(ColliderPlacement, PolygonShapesFollowTheirOwnCorners) {
  World world;
  auto& physics = world.AddSystem(std::make_unique<PhysicsWorld2D>(world, Vec2{0, 0}));
  auto hitAt = [&](Vec2 p) { return !physics.OverlapPoint(p).empty(); };
  // An L whose long arm lies along +x, and the same L with its arm a little longer.
  const std::vector<Vec2> l = {{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}};
  const std::vector<Vec2> longer = {{0, 0}, {3.5f, 0}, {3.5f, 1}, {1, 1}, {1, 3}, {0, 3}};
  GameObject* a = world.scene().CreateObject("A");
  auto* first = a->AddComponent<PolygonCollider2D>();
  first->SetPoints(l);
  GameObject* b = world.scene().CreateObject("B");
  b->transform().SetPosition({10, 0, 0});
  b->AddComponent<PolygonCollider2D>()->SetPoints(longer);
  world.RunFrames(1);
  EXPECT_TRUE(hitAt({2.5f, 0.5f}));
  EXPECT_FALSE(hitAt({3.25f, 0.5f}));
  EXPECT_FALSE(hitAt({2, 2}));  // the L's notch
  EXPECT_TRUE(hitAt({13.25f, 0.5f}));

  struct Case {
    const char* what;
    std::vector<Vec2> corners;
    Vec2 inside, outside;
  };
  const std::vector<Case> cases = {
      {"a square", {{0, 0}, {2, 0}, {2, 2}, {0, 2}}, {1.5f, 1.5f}, {2.5f, 0.5f}},
      {"the longer L", longer, {3.25f, 0.5f}, {2, 2}},
      {"the L again", l, {0.5f, 2.5f}, {3.25f, 0.5f}},
  };
  for (const Case& c : cases) {
    first->SetPoints(c.corners);
    world.RunFrames(1);
    EXPECT_TRUE(hitAt(c.inside)) << c.what;
    EXPECT_FALSE(hitAt(c.outside)) << c.what;
  }
}

}  // namespace
}  // namespace engine
