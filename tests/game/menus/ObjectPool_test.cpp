// The template pool: every copy is built from the template, idle copies wait switched off.
#include "game/menus/ObjectPool.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "support/LogCapture.h"

namespace capshot::test {
namespace {

// Counts how often its object wakes: a pooled copy wakes when its user switches it on, not before.
class Wakes : public engine::Component {
 public:
  int* count = nullptr;

 protected:
  void Awake() override { ++*count; }
};

class ObjectPoolTest : public ::testing::Test {
 public:
  ObjectPoolTest() {
    parent = world.scene().CreateObject("Pickups");
    parent->transform().SetPosition({5, 2, 0});
    tmpl = {"Coin", [this](engine::Scene& scene, engine::GameObject* p) {
              ++builds;
              engine::GameObject* coin = scene.CreateObject("Coin", p);
              coin->AddComponent<Wakes>()->count = &wakes;
              return coin;
            }};
  }
  engine::World world;
  engine::GameObject* parent = nullptr;
  engine::Template tmpl;
  int builds = 0;
  int wakes = 0;
};

TEST_F(ObjectPoolTest, HandsOutItsIdleCopiesThenGrowsFromTheTemplateAndCleansUpToItsSize) {
  ObjectPool pool(world, tmpl, 3, parent);
  EXPECT_EQ(builds, 3);
  EXPECT_EQ(pool.IdleCount(), 3u);
  ASSERT_EQ(parent->children().size(), 3u);
  for (engine::GameObject* c : parent->children()) {
    EXPECT_FALSE(c->activeSelf());
    EXPECT_EQ(c->transform().localPosition().x, 0);  // at the parent's origin
    EXPECT_EQ(c->transform().localPosition().y, 0);
  }
  std::vector<engine::Ref<engine::GameObject>> out;
  for (int i = 0; i < 5; ++i) {
    engine::GameObject* o = pool.Get();
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->activeSelf());  // the caller switches it on
    EXPECT_EQ(o->parent(), parent);
    o->SetActive(true);
    out.emplace_back(o);
  }
  EXPECT_EQ(builds, 5);  // two more, from the template
  EXPECT_EQ(wakes, 5);   // each woke once, when it was switched on
  EXPECT_EQ(pool.ActiveCount(), 5u);
  EXPECT_EQ(pool.IdleCount(), 0u);

  pool.CleanUpObjects();
  world.RunFrame(1.0 / 60);
  EXPECT_EQ(pool.IdleCount(), 3u);
  EXPECT_EQ(pool.ActiveCount(), 0u);
  int alive = 0, idle = 0;
  for (const auto& r : out) {
    alive += r ? 1 : 0;
    idle += r && !r->activeSelf() ? 1 : 0;
  }
  EXPECT_EQ(alive, 3);
  EXPECT_EQ(idle, 3);
  // The last handed out went back first; the first ones beyond the size were destroyed.
  EXPECT_TRUE(out[4] && out[3] && out[2]);
  EXPECT_FALSE(out[1] || out[0]);
}

TEST_F(ObjectPoolTest, ACopyGivenBackIsHandedOutAgainWithoutABuild) {
  ObjectPool pool(world, tmpl, 1, parent);
  engine::GameObject* a = pool.Get();
  a->SetActive(true);
  pool.Deactive(a);
  EXPECT_FALSE(a->activeSelf());
  EXPECT_EQ(pool.Get(), a);
  EXPECT_EQ(builds, 1);
  // Given back beyond the size: kept until a clean-up.
  engine::GameObject* b = pool.Get();
  pool.Deactive(a);
  pool.Deactive(b);
  EXPECT_EQ(pool.IdleCount(), 2u);
  pool.CleanUpObjects();
  EXPECT_EQ(pool.IdleCount(), 1u);
}

TEST_F(ObjectPoolTest, ACopyDestroyedElsewhereIsNeverHandedOut) {
  ObjectPool pool(world, tmpl, 2, parent);
  engine::GameObject* a = pool.Get();
  engine::GameObject* b = pool.Get();
  pool.Deactive(a);
  pool.Deactive(b);
  world.scene().Destroy(b);  // on top of the idle ones
  world.RunFrame(1.0 / 60);
  engine::GameObject* next = pool.Get();
  ASSERT_NE(next, nullptr);
  EXPECT_TRUE(next->IsAlive());
  EXPECT_EQ(next, a);
}

TEST_F(ObjectPoolTest, APoolWithNothingToHandOutSaysSo) {
  struct Case {
    const char* name;
    std::function<ObjectPool(ObjectPoolTest&)> make;
    const char* error;
  } cases[] = {
      {"never created", [](ObjectPoolTest&) { return ObjectPool(); }, "create it first with its template"},
      {"unknown template",
       [](ObjectPoolTest& t) { return ObjectPool(t.world, t.world.templates().Get("Nope"), 3, t.parent); },
       "no template named \"Nope\""},
      {"cleared",
       [](ObjectPoolTest& t) {
         ObjectPool p(t.world, t.tmpl, 2, t.parent);
         p.Get();
         p.ClearAll();
         return p;
       },
       "create it first with its template"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    ObjectPool pool = c.make(*this);
    EXPECT_EQ(pool.Get(), nullptr);
    EXPECT_TRUE(log.ContainsError(c.error));
  }
  world.RunFrame(1.0 / 60);
  EXPECT_TRUE(parent->children().empty());  // ClearAll destroyed handed-out and idle copies alike
}

}  // namespace
}  // namespace capshot::test
