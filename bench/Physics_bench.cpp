// Stepping bodies through the engine's physics against a bare Box2D world holding the same bodies.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace {

// Boxes in a grid above a ground; after a second most of them rest in piles, as in a level.
void PlaceBodies(int count, const std::function<void(float, float)>& add) {
  const int columns = 20;
  for (int i = 0; i < count; ++i) add(-10.0f + (i % columns) * 1.1f, 1.0f + (i / columns) * 1.1f);
}

void BM_WrapperStep(benchmark::State& state) {
  engine::World world;
  auto& physics = world.AddSystem(std::make_unique<engine::PhysicsWorld2D>(world));
  engine::GameObject* ground = world.scene().CreateObject("ground");
  ground->AddComponent<engine::BoxCollider2D>()->SetSize({60, 1});
  PlaceBodies(static_cast<int>(state.range(0)), [&](float x, float y) {
    engine::GameObject* o = world.scene().CreateObject("box");
    o->transform().SetPosition({x, y});
    o->AddComponent<engine::Rigidbody2D>();
    o->AddComponent<engine::BoxCollider2D>();
  });
  world.RunFrames(60, 0.02);
  for (auto _ : state) physics.OnFixedStep(0.02f);  // the step as the frame loop runs it
}

// The whole frame around the step: every component's lifecycle calls, tasks, tweens.
void BM_WrapperFrame(benchmark::State& state) {
  engine::World world;
  world.AddSystem(std::make_unique<engine::PhysicsWorld2D>(world));
  engine::GameObject* ground = world.scene().CreateObject("ground");
  ground->AddComponent<engine::BoxCollider2D>()->SetSize({60, 1});
  PlaceBodies(static_cast<int>(state.range(0)), [&](float x, float y) {
    engine::GameObject* o = world.scene().CreateObject("box");
    o->transform().SetPosition({x, y});
    o->AddComponent<engine::Rigidbody2D>();
    o->AddComponent<engine::BoxCollider2D>();
  });
  world.RunFrames(60, 0.02);
  for (auto _ : state) world.RunFrame(0.02);  // one fixed step a frame
}

void BM_BareBox2DStep(benchmark::State& state) {
  b2World world({0, -9.81f});
  b2BodyDef groundDef;
  b2Body* ground = world.CreateBody(&groundDef);
  b2PolygonShape groundShape;
  groundShape.SetAsBox(30, 0.5f);
  ground->CreateFixture(&groundShape, 0);
  PlaceBodies(static_cast<int>(state.range(0)), [&](float x, float y) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = {x, y};
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape shape;
    shape.SetAsBox(0.5f, 0.5f);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1;
    fixture.friction = 0.4f;
    body->CreateFixture(&fixture);
  });
  for (int i = 0; i < 60; ++i) world.Step(0.02f, 8, 3);
  for (auto _ : state) world.Step(0.02f, 8, 3);
}

// Fast (continuous) lids flying through a field of star-sized triggers: the step with the trigger sweep
// of every bullet.
void BM_BulletSweep(benchmark::State& state) {
  engine::World world;
  auto& physics = world.AddSystem(std::make_unique<engine::PhysicsWorld2D>(world));
  for (int i = 0; i < 30; ++i) {
    engine::GameObject* star = world.scene().CreateObject("star");
    star->transform().SetPosition({-10.0f + (i % 10) * 2.2f, 2.0f + (i / 10) * 2.5f});
    auto* trigger = star->AddComponent<engine::CircleCollider2D>();
    trigger->SetRadius(0.42f);
    trigger->SetTrigger(true);
  }
  std::vector<engine::Rigidbody2D*> lids;
  for (int i = 0; i < state.range(0); ++i) {
    engine::GameObject* lid = world.scene().CreateObject("lid");
    lid->transform().SetPosition({-12.0f, 1.0f + 0.37f * i});
    auto* rb = lid->AddComponent<engine::Rigidbody2D>();
    rb->SetGravityScale(0);
    rb->SetContinuousCollision(true);
    lid->AddComponent<engine::BoxCollider2D>()->SetSize({0.3f, 0.3f});
    lids.push_back(rb);
  }
  world.RunFrame(0.02);
  int step = 0;
  for (auto _ : state) {
    // Back and forth across the field, on a slant.
    if (step++ % 12 == 0) {
      const float way = (step / 12) % 2 ? -1.0f : 1.0f;
      for (engine::Rigidbody2D* rb : lids) rb->SetVelocity({73.0f * way, -20.0f * way});
    }
    physics.OnFixedStep(0.02f);
  }
}
}  // namespace

BENCHMARK(BM_WrapperStep)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_WrapperFrame)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_BareBox2DStep)->Arg(10)->Arg(100)->Arg(1000);
BENCHMARK(BM_BulletSweep)->Arg(1)->Arg(10)->Arg(50);
