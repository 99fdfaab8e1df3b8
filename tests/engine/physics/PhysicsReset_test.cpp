/*
 * Checks two promises of ResetWorld: what a simulation does next depends only on what is built
 * after it, and bodies that are alive when it is called carry on unchanged. The first test runs
 * one heap of boxes in two separate worlds, one with earlier bodies in it and one without, and
 * compares the final poses. The second resets in mid-flight and looks at the state, then at the
 * shapes through point queries and a landing.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine {
namespace {

GameObject* Box(World& world, Vec2 at, Vec2 size, RigidbodyType2D type, float rotation = 0) {
  GameObject* o = world.scene().CreateObject("Box");
  o->transform().SetPosition({at.x, at.y, 0});
  o->transform().SetRotationZ(rotation);
  o->AddComponent<Rigidbody2D>()->SetBodyType(type);
  o->AddComponent<BoxCollider2D>()->SetSize(size);
  return o;
}

// A floor and a heap of boxes tumbling onto it; the poses after `steps` fixed steps.
std::vector<float> Tumble(World& world, int steps) {
  Box(world, {0, -1}, {20, 1}, RigidbodyType2D::Static);
  std::vector<Rigidbody2D*> boxes;
  for (int i = 0; i < 12; ++i)
    boxes.push_back(Box(world, {-2.5f + 0.45f * i, 1.0f + 0.9f * (i % 4)}, {0.6f, 0.6f},
                        RigidbodyType2D::Dynamic, 13.0f * i)
                        ->GetComponent<Rigidbody2D>());
  // For 150 steps this is 226 frames, or about 3.013 s; the extra frame keeps rounding in the
  // summed frame times from costing the last step.
  world.RunFrames(steps * 3 / 2 + 1, 1.0 / 75);  // 0.02 s steps, one and a half frames per step
  std::vector<float> poses;
  for (Rigidbody2D* b : boxes) {
    poses.push_back(b->position().x);
    poses.push_back(b->position().y);
    poses.push_back(b->rotation());
  }
  return poses;
}

// What a played level leaves in Box2D: bodies made and removed in an order of their own.
void PlayedBefore(World& world, int bodies) {
  std::vector<GameObject*> made;
  for (int i = 0; i < bodies; ++i)
    made.push_back(Box(world, {0.3f * i, 5.0f + i}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic));
  world.RunFrames(20);
  // Even-numbered bodies go first and odd ones some frames later, so they are not freed in the
  // order they were made.
  for (size_t i = 0; i < made.size(); i += 2) world.scene().Destroy(made[i]);
  world.RunFrames(5);
  for (size_t i = 1; i < made.size(); i += 2) world.scene().Destroy(made[i]);
  world.RunFrames(1);
}

TEST(PhysicsReset, ALevelBuiltAfterAResetPlaysTheSameWhateverCameBefore) {
  std::vector<float> fresh, afterHistory;
  {
    World world;
    // This world is reset too, so the only difference between the two runs is the history before
    // the reset.
    world.AddSystem(std::make_unique<PhysicsWorld2D>(world)).ResetWorld();
    fresh = Tumble(world, 150);
  }
  {
    World world;
    auto& physics = world.AddSystem(std::make_unique<PhysicsWorld2D>(world));
    PlayedBefore(world, 9);
    physics.ResetWorld();
    afterHistory = Tumble(world, 150);
  }
  ASSERT_EQ(fresh.size(), afterHistory.size());
  // Exact equality is deliberate, since a tolerance would hide a change in solving order. Each box
  // gives three values, so value 7 is the y of box 2.
  for (size_t i = 0; i < fresh.size(); ++i) EXPECT_EQ(fresh[i], afterHistory[i]) << "value " << i;
}

TEST(PhysicsReset, BodiesLivingThroughAResetKeepTheirStateAndTheirShapes) {
  World world;
  auto& physics = world.AddSystem(std::make_unique<PhysicsWorld2D>(world, Vec2{0, 0}));
  Box(world, {0, -1}, {20, 1}, RigidbodyType2D::Static);
  auto* ball = Box(world, {0, 3}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic)->GetComponent<Rigidbody2D>();
  auto* parked = Box(world, {6, 0}, {0.5f, 0.5f}, RigidbodyType2D::Dynamic)->GetComponent<Rigidbody2D>();
  parked->SetSimulated(false);
  world.RunFrames(2);
  ball->SetVelocity({1, -2});
  ball->SetAngularVelocity(90);
  world.RunFrames(3);
  const Vec2 at = ball->position(), moving = ball->velocity();
  const float turned = ball->rotation(), turning = ball->angularVelocity();
  // With a zero velocity the comparison after the reset would pass even if the reset had cleared
  // it.
  ASSERT_NE(moving, Vec2{});
  physics.ResetWorld();
  EXPECT_EQ(ball->position(), at);
  EXPECT_EQ(ball->rotation(), turned);
  EXPECT_EQ(ball->velocity(), moving);
  EXPECT_EQ(ball->angularVelocity(), turning);
  EXPECT_FALSE(physics.OverlapPoint(at).empty());
  EXPECT_TRUE(physics.OverlapPoint({6, 0}).empty());  // still switched off
  // It still lands on the floor rather than falling through it.
  world.RunSeconds(3);
  // The floor's top is at -0.5 and the ball's half size is 0.25, so it comes to rest with its
  // centre a little above -0.25.
  EXPECT_GT(ball->position().y, -0.6f);
  EXPECT_LT(ball->position().y, 0);
  // The parked body was off during the reset, so this shows that its shape can still come back
  // afterwards.
  parked->SetSimulated(true);
  world.RunFrames(2);
  EXPECT_FALSE(physics.OverlapPoint({6, 0}).empty());
}

}  // namespace
}  // namespace engine
