#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/objects/PhysicsParticleBridge.h"

namespace {

using namespace engine;

// Counts the entries it hears and runs game code on each.
class Reacts : public Component {
 public:
  int heard = 0;
  std::function<void(Reacts&)> action;
  GameObject* particleOther = nullptr;
  GameObject* particleEmitter = nullptr;

 protected:
  void OnCollisionEnter2D(const Collision2D&) override { Hear(); }
  void OnTriggerEnter2D(Collider2D&) override { Hear(); }
  void OnParticleCollision(GameObject& other, GameObject& emitter) override {
    particleOther = &other;
    particleEmitter = &emitter;
    Hear();
  }

 private:
  void Hear() {
    ++heard;
    if (action) action(*this);
  }
};

enum class Kind { Collision, Trigger, Particle };

class PhysicsDispatchTest : public ::testing::Test {
 protected:
  World world;
  PhysicsWorld2D& physics = world.AddSystem(std::make_unique<PhysicsWorld2D>(world));

  GameObject* Box(const std::string& name, Vec2 at, Vec2 size, bool dynamic) {
    GameObject* o = world.scene().CreateObject(name);
    o->transform().SetPosition({at.x, at.y});
    if (dynamic) o->AddComponent<Rigidbody2D>();
    o->AddComponent<BoxCollider2D>()->SetSize(size);
    return o;
  }

  // A still object that will hear one entry of the kind asked for.
  GameObject* Target(Kind kind) {
    GameObject* target = Box("target", {0, 0}, {10, 1}, false);
    if (kind == Kind::Trigger) target->GetComponent<BoxCollider2D>()->SetTrigger(true);
    return target;
  }
  // Makes it happen: a box dropped on the target, or a particle hit queued by a real emitter's object.
  void Raise(Kind kind, GameObject* target) {
    if (kind == Kind::Particle) {
      GameObject* emitter = world.scene().CreateObject("emitter");
      physics.QueueParticleCollision(*target, *emitter);
      world.RunFrame(0.02);
      return;
    }
    Box("box", {0, 2}, {1, 1}, true);
    world.RunSeconds(1.5);
  }
};

const char* Name(Kind k) {
  return k == Kind::Collision ? "collision" : k == Kind::Trigger ? "trigger" : "particle";
}

TEST_F(PhysicsDispatchTest, AHandlerMayAddComponentsToTheObjectBeingDispatched) {
  for (Kind kind : {Kind::Collision, Kind::Trigger, Kind::Particle}) {
    GameObject* target = Target(kind);
    auto* grower = target->AddComponent<Reacts>();
    auto* after = target->AddComponent<Reacts>();
    std::vector<Reacts*> added;
    // Enough to reallocate the object's component list several times over.
    grower->action = [&](Reacts& self) {
      for (int i = 0; i < 24; ++i) added.push_back(self.gameObject().AddComponent<Reacts>());
    };
    Raise(kind, target);
    EXPECT_EQ(grower->heard, 1) << Name(kind);
    EXPECT_EQ(after->heard, 1) << Name(kind);  // still told, once
    ASSERT_EQ(added.size(), 24u) << Name(kind);
    for (Reacts* r : added) EXPECT_EQ(r->heard, 0) << Name(kind);  // came after the event
    world.scene().DestroyNonPersistent();
    world.RunFrame(0.02);
  }
}

TEST_F(PhysicsDispatchTest, AHandlerMayDestroyItsObjectOrSwitchOffTheNextListener) {
  for (Kind kind : {Kind::Collision, Kind::Trigger, Kind::Particle}) {
    GameObject* target = Target(kind);
    Ref<GameObject> ref(target);
    auto* destroyer = target->AddComponent<Reacts>();
    auto* after = target->AddComponent<Reacts>();
    Ref<Reacts> afterRef(after);
    destroyer->action = [](Reacts& self) {
      self.gameObject().AddComponent<Reacts>();
      self.gameObject().scene().Destroy(&self.gameObject());
    };
    Raise(kind, target);
    EXPECT_FALSE(ref) << Name(kind);
    EXPECT_FALSE(afterRef) << Name(kind);  // destroyed before its turn: never called (checked by ASan too)

    GameObject* second = Target(kind);
    auto* switcher = second->AddComponent<Reacts>();
    auto* off = second->AddComponent<Reacts>();
    switcher->action = [off](Reacts&) { off->SetEnabled(false); };
    Raise(kind, second);
    EXPECT_EQ(switcher->heard, 1) << Name(kind);
    EXPECT_EQ(off->heard, 0) << Name(kind);
    world.scene().DestroyNonPersistent();
    world.RunFrame(0.02);
  }
}

// A handler that steps the physics itself (a tool fast-forwarding the world): the inner step hands out
// its own events while the outer one is still going through its list, and every landing is heard once.
TEST_F(PhysicsDispatchTest, AHandlerMayStepThePhysicsAgain) {
  GameObject* floor = Target(Kind::Collision);
  auto* listener = floor->AddComponent<Reacts>();
  GameObject* second = nullptr;
  listener->action = [&](Reacts& self) {
    if (self.heard != 1) return;
    second = Box("second", {3, 2}, {1, 1}, true);
    world.RunFrame(0);  // its Awake and OnEnable
    for (int i = 0; i < 60; ++i) physics.OnFixedStep(0.02f);
  };
  Raise(Kind::Collision, floor);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(listener->heard, 2);  // the first box, then the second inside the first's handler
  EXPECT_LT(second->transform().position().y, 1.1f);
}

TEST_F(PhysicsDispatchTest, ARealSpillNamesTheObjectHitAndItsEmitter) {
  ASSERT_TRUE(capshot::PhysicsParticleBridge::Install(world));
  // A bottle: its body on the root, its glass on a child; a drop hits the bottle as a whole.
  GameObject* bottle = world.scene().CreateObject("bottle");
  bottle->transform().SetPosition({0, -2});
  bottle->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
  GameObject* glass = world.scene().CreateObject("glass", bottle);
  glass->AddComponent<BoxCollider2D>()->SetSize({4, 0.5f});
  auto* onBottle = bottle->AddComponent<Reacts>();
  auto* onGlass = glass->AddComponent<Reacts>();
  GameObject* bystander = Box("bystander", {20, 0}, {1, 1}, false);
  auto* onBystander = bystander->AddComponent<Reacts>();

  GameObject* emitter = world.scene().CreateObject("milkliquid");
  emitter->transform().SetPosition({0, 1, 0});
  auto* ps = emitter->AddComponent<ParticleSystem>();
  ps->main.startSpeed = 12;
  ps->main.startLifetime = 2;
  ps->shape.directionAngle = -90;
  ps->collision.enabled = true;
  ps->collision.lifetimeLoss = 1;
  ps->emission.rateOverTime = 30;
  world.RunSeconds(1.0);

  EXPECT_GT(onBottle->heard, 0);
  EXPECT_EQ(onBottle->particleOther, bottle);
  EXPECT_EQ(onBottle->particleEmitter, emitter);
  EXPECT_EQ(onGlass->heard, 0);
  EXPECT_EQ(onBystander->heard, 0);
}

}  // namespace
