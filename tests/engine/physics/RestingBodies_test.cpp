// Bodies asleep and untouched are passed by around the steps; these check that whatever wakes, moves
// or carries such a body still reaches it exactly as it reaches a body looked at every step.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "PhysicsStage.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using namespace engine;

struct Stage : engine::test::PhysicsStage {
  // A box resting on the ground, stepped until Box2D puts it to sleep.
  Rigidbody2D* SleepingBox(Vec2 at = {0, 1}) {
    Box("ground", {0, 0}, {40, 1}, false);
    Rigidbody2D* rb = Box("box", at, {1, 1}, true)->GetComponent<Rigidbody2D>();
    world.RunFrame(0);
    for (int i = 0; i < 200 && rb->IsAwake(); ++i) physics.OnFixedStep(0.02f);
    EXPECT_FALSE(rb->IsAwake());
    for (int i = 0; i < 3; ++i) physics.OnFixedStep(0.02f);  // well past the step it settled in
    return rb;
  }
};

class RestingBodiesTest : public ::testing::Test, protected Stage {};

TEST_F(RestingBodiesTest, WhatGameCodeDoesToASleepingBodyReachesIt) {
  struct Case {
    const char* what;
    std::function<void(Rigidbody2D&)> act;
    std::function<void(const Rigidbody2D&)> check;
  };
  const Case cases[] = {
      {"its transform moved",
       [](Rigidbody2D& rb) {
         rb.transform().SetPosition({5, 3, 0});
       },
       [](const Rigidbody2D& rb) {
         EXPECT_NEAR(rb.position().x, 5, 1e-5);  // moved, and still asleep as Box2D keeps it
         EXPECT_NEAR(rb.position().y, 3, 1e-5);
       }},
      {"its transform turned", [](Rigidbody2D& rb) { rb.transform().SetRotationZ(30); },
       [](const Rigidbody2D& rb) { EXPECT_NE(rb.rotation(), 0); }},
      {"a velocity",
       [](Rigidbody2D& rb) {
         rb.SetVelocity({4, 0});
       },
       [](const Rigidbody2D& rb) { EXPECT_GT(rb.position().x, 0.05f); }},
      {"an impulse",
       [](Rigidbody2D& rb) {
         rb.AddForce({0, 10}, ForceMode2D::Impulse);
       },
       [](const Rigidbody2D& rb) { EXPECT_GT(rb.position().y, 1.1f); }},
      {"a kinematic move",
       [](Rigidbody2D& rb) {
         rb.SetBodyType(RigidbodyType2D::Kinematic);
         rb.MovePosition({2, 1});
       },
       [](const Rigidbody2D& rb) { EXPECT_NEAR(rb.position().x, 2, 1e-4); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Stage stage;
    Rigidbody2D* rb = stage.SleepingBox();
    c.act(*rb);
    for (int i = 0; i < 5; ++i) stage.physics.OnFixedStep(0.02f);
    c.check(*rb);
    // The object shows where the body is.
    EXPECT_EQ(rb->transform().position().xy(), rb->position());
  }
}

// A body woken by a falling neighbour starts its motion, for drawing, from where it rested: its
// previous pose after each step is exactly its pose before that step.
TEST_F(RestingBodiesTest, ABodyWokenByANeighbourInterpolatesFromWhereItRested) {
  Rigidbody2D* resting = SleepingBox();
  GameObject* falling = Box("falling", {0.3f, 6}, {1, 1}, true);
  world.RunFrame(0);
  bool woke = false;
  for (int i = 0; i < 150; ++i) {
    const Vec2 before = resting->position();
    const float turnBefore = resting->rotation();
    physics.OnFixedStep(0.02f);
    if (resting->IsAwake()) {
      woke = true;
      ASSERT_EQ(resting->previousPosition(), before) << "step " << i;
      ASSERT_EQ(resting->previousRotation(), turnBefore) << "step " << i;
    } else {
      ASSERT_EQ(resting->previousPosition(), resting->transform().position().xy()) << "step " << i;
    }
  }
  EXPECT_TRUE(woke);
  EXPECT_GT(falling->transform().position().y, 1.5f);  // landed on the box
}

// A static body under a falling one follows its parent's written-back pose, asleep as it always is.
TEST_F(RestingBodiesTest, AStaticBodyFollowsTheBodyItIsParentedUnder) {
  GameObject* cart = Box("cart", {0, 10}, {2, 1}, true);
  GameObject* peg = Box("peg", {3, 10}, {0.5f, 0.5f}, true, cart);
  Rigidbody2D* pegBody = peg->GetComponent<Rigidbody2D>();
  pegBody->SetBodyType(RigidbodyType2D::Static);
  world.RunFrame(0);
  for (int i = 0; i < 20; ++i) physics.OnFixedStep(0.02f);
  for (int i = 0; i < 20; ++i) {
    // Placed where its transform is when a step begins, so one step behind the cart.
    const Vec2 shown = peg->transform().position().xy();
    ASSERT_LT(shown.y, 10);
    physics.OnFixedStep(0.02f);
    EXPECT_NEAR(pegBody->body()->GetPosition().x, shown.x, 1e-5);
    EXPECT_NEAR(pegBody->body()->GetPosition().y, shown.y, 1e-5);
    EXPECT_LT(cart->transform().position().y, shown.y);
  }
}

}  // namespace
