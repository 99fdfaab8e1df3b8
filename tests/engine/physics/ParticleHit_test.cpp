#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

using namespace engine;

// A particle's hit is the first of three casts (its centre, then either side of it by its radius).
// The world first asks the broad phase whether any solid shape is near; these cases check that this
// never loses a hit the casts find, nor changes which hit they give.
class ParticleHitTest : public ::testing::Test {
 protected:
  World world;
  PhysicsWorld2D& physics = world.AddSystem(std::make_unique<PhysicsWorld2D>(world));

  void SetUp() override {
    Add("floor", {0, -2})->SetSize({8, 0.5f});
    Add("crate", {2.5f, 0.5f})->SetSize({0.6f, 0.6f});
    Add("star", {-2, 1}, /*trigger=*/true)->SetSize({1, 1});  // a sensor: never a hit
    GameObject* ball = world.scene().CreateObject("ball");
    ball->transform().SetPosition({-1, 2.5f});
    ball->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
    world.RunFrame(0.02);
  }

  BoxCollider2D* Add(const std::string& name, Vec2 at, bool trigger = false) {
    GameObject* o = world.scene().CreateObject(name);
    o->transform().SetPosition({at.x, at.y});
    auto* box = o->AddComponent<BoxCollider2D>();
    box->SetTrigger(trigger);
    return box;
  }

  // The three casts alone, as a particle's hit was found before the broad-phase look.
  std::optional<RaycastHit2D> ThreeCasts(Vec2 from, Vec2 to, float radius) {
    std::optional<RaycastHit2D> hit = physics.Raycast(from, to, false);
    if (hit || radius <= 0) return hit;
    Vec2 d = (to - from).Normalized();
    Vec2 side{-d.y * radius, d.x * radius};
    for (Vec2 o : {side, -side})
      if ((hit = physics.Raycast(from + o, to + o, false))) return hit;
    return std::nullopt;
  }
  // One particle move cast both ways: the world's answer must be Box2D's three casts' answer, to the
  // bit. Counts a hit or a miss.
  void ExpectSameAsThreeCasts(Vec2 from, Vec2 to, float radius, int& hits, int& misses) {
    const std::optional<RaycastHit2D> expected = ThreeCasts(from, to, radius);
    const std::optional<RaycastHit2D> got = physics.ParticleHit(from, to, radius);
    ASSERT_EQ(got.has_value(), expected.has_value())
        << from.x << "," << from.y << " to " << to.x << "," << to.y << " radius " << radius;
    if (!got) {
      ++misses;
      return;
    }
    ++hits;
    EXPECT_EQ(got->collider, expected->collider) << from.x << "," << from.y << " to " << to.x << "," << to.y;
    EXPECT_EQ(got->point, expected->point);
    EXPECT_EQ(got->normal, expected->normal);
    EXPECT_EQ(got->fraction, expected->fraction);
  }
};

TEST_F(ParticleHitTest, GivesWhatTheThreeCastsGiveForRaysNearAndFarFromShapes) {
  int hits = 0, misses = 0;
  // A fan of short particle moves from a grid of starts: through shapes, grazing their edges by
  // less than the radius (only a side cast hits), inside the sensor, and in open air.
  for (float x = -4.0f; x <= 4.0f; x += 0.37f)
    for (float y = -2.6f; y <= 3.4f; y += 0.29f)
      for (int a = 0; a < 8; ++a) {
        const float angle = static_cast<float>(a) * 0.785398f + 0.1f;
        const Vec2 from{x, y};
        const Vec2 to = from + Vec2{std::cos(angle), std::sin(angle)} * 0.45f;
        for (float radius : {0.0f, 0.04f, 0.12f}) {
          ExpectSameAsThreeCasts(from, to, radius, hits, misses);
          if (HasFatalFailure()) return;
        }
      }
  // Both kinds of case were met, so the comparison above means something.
  EXPECT_GT(hits, 100);
  EXPECT_GT(misses, 1000);
}

// Inside one system's queries the world gathers the shapes of a region once and casts against them
// itself. Shapes that meet (crates side by side and stacked, so casts along their seams find two
// equally near, and two in one place), a tilted plank and a wheel: every answer must be the one
// Box2D's own casts give.
TEST_F(ParticleHitTest, AnswersAsTheCastsDoWhenOneSystemsQueriesShareALook) {
  Add("left", {-3.0f, -1.25f})->SetSize({1, 1});
  Add("right", {-2.0f, -1.25f})->SetSize({1, 1});
  Add("stacked", {-2.5f, -0.25f})->SetSize({1, 1});
  // Two crates in the very same place: every cast that meets one meets both at once.
  Add("twin", {3.2f, -1.0f})->SetSize({0.8f, 0.8f});
  Add("twin too", {3.2f, -1.0f})->SetSize({0.8f, 0.8f});
  BoxCollider2D* plank = Add("plank", {1.0f, -0.8f});
  plank->SetSize({2, 0.2f});
  plank->transform().SetRotationZ(30);
  GameObject* wheel = world.scene().CreateObject("wheel");
  wheel->transform().SetPosition({0.2f, 1.2f});
  wheel->AddComponent<CircleCollider2D>()->SetRadius(0.4f);
  world.RunFrame(0.02);

  int hits = 0, misses = 0;
  for (float x = -4.0f; x <= 4.0f; x += 0.31f) {
    physics.BeginParticleQueries();  // one row of particles is one system's step
    for (float y = -2.6f; y <= 3.4f; y += 0.23f)
      for (int a = 0; a < 12; ++a) {
        const float angle = static_cast<float>(a) * 0.5235988f;  // along the axes too: the seams
        const Vec2 from{x, y};
        const Vec2 to = from + Vec2{std::cos(angle), std::sin(angle)} * 0.6f;
        for (float radius : {0.0f, 0.05f, 0.25f}) {
          ExpectSameAsThreeCasts(from, to, radius, hits, misses);
          if (HasFatalFailure()) return;
        }
      }
    physics.EndParticleQueries();
  }
  EXPECT_GT(hits, 500);
  EXPECT_GT(misses, 1000);
}

// Short moves, as a particle makes in one frame, through a field of small crates: many shapes in each
// gathered region, most of them near no particle, and every answer must still be Box2D's.
TEST_F(ParticleHitTest, AnswersAsTheCastsDoForShortMovesAmongManySmallShapes) {
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 5; ++j)
      Add("pebble", {-3.3f + 0.55f * static_cast<float>(i), -1.2f + 0.61f * static_cast<float>(j)})
          ->SetSize({0.3f, 0.22f});
  world.RunFrame(0.02);

  int hits = 0, misses = 0;
  for (float x = -3.6f; x <= 0.6f; x += 0.9f) {
    physics.BeginParticleQueries();
    for (float dx = 0; dx < 0.9f; dx += 0.047f)
      for (float y = -1.5f; y <= 1.8f; y += 0.043f)
        for (int a = 0; a < 4; ++a) {
          const float angle = static_cast<float>(a) * 1.5707964f + 0.3f;
          const Vec2 from{x + dx, y};
          const Vec2 to = from + Vec2{std::cos(angle), std::sin(angle)} * 0.06f;
          for (float radius : {0.0f, 0.02f}) {
            ExpectSameAsThreeCasts(from, to, radius, hits, misses);
            if (HasFatalFailure()) return;
          }
        }
    physics.EndParticleQueries();
  }
  EXPECT_GT(hits, 500);
  EXPECT_GT(misses, 5000);
}

// What was gathered lasts only while the queries do: a shape moved before the next step's queries is
// met where it now is.
TEST_F(ParticleHitTest, ForgetsTheGatheredShapesWhenTheQueriesEnd) {
  const Vec2 from{2.5f, 1.5f}, to{2.5f, 0.5f};  // down onto the crate
  physics.BeginParticleQueries();
  const std::optional<RaycastHit2D> before = physics.ParticleHit(from, to, 0.05f);
  physics.EndParticleQueries();
  ASSERT_TRUE(before.has_value());
  EXPECT_EQ(before->collider->gameObject().name(), "crate");

  before->collider->transform().SetPosition({3.5f, 0.5f});
  world.RunFrame(0.02);
  physics.BeginParticleQueries();
  EXPECT_FALSE(physics.ParticleHit(from, to, 0.05f).has_value());
  physics.EndParticleQueries();
}

}  // namespace
