/*
 * Exercises the engine's singleton bases through small derived types: who becomes the instance,
 * what happens to a second copy and when the instance goes away. A test builds its World first and
 * then reaches the instance through Instance(), so the state it sees belongs to that world. Some
 * bases only register a component that was added, while the auto-create ones make an object when
 * asked and none exists.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "support/LogCapture.h"

namespace {

using namespace engine;

struct Counter : Singleton<Counter> {
  int value = 0;
};
struct SceneManager : SingletonSceneBehavior<SceneManager> {};
struct PersistentManager : SingletonPersistent<PersistentManager> {};
struct AutoManager : SingletonPersistentAutoCreate<AutoManager> {};
struct SceneAuto : SingletonSceneAutoCreate<SceneAuto> {};

TEST(SingletonTest, PlainInstanceIsSharedAndFreshPerWorld) {
  {
    // The block ends this world before the next one is built. Reading 0 afterwards, not 5, shows
    // that the value does not outlive its world.
    World world;
    Counter::Instance().value = 5;
    EXPECT_EQ(Counter::Instance().value, 5);
  }
  World world;
  EXPECT_EQ(Counter::Instance().value, 0);
}

TEST(SingletonTest, SceneBehaviourKeepsTheFirstAndDestroysASecondCopy) {
  World world;
  GameObject* first = world.scene().CreateObject("first");
  auto* a = first->AddComponent<SceneManager>();
  GameObject* second = world.scene().CreateObject("second");
  // No frame runs before the checks, so the second object must be destroyed within AddComponent
  // itself. The whole object goes, not just the component.
  second->AddComponent<SceneManager>();
  EXPECT_EQ(SceneManager::Instance(), a);
  EXPECT_FALSE(second->IsAlive());
  world.scene().Destroy(first);
  EXPECT_EQ(SceneManager::Instance(), nullptr);
}

TEST(SingletonTest, PersistentLeavesItsParentAndSurvivesARebuild) {
  World world;
  GameObject* screen = world.scene().CreateObject("screen");
  // The Ref is taken while the object still exists; it turns false once the object is gone, which
  // a raw pointer could not tell.
  Ref<GameObject> screenRef(screen);
  GameObject* holder = world.scene().CreateObject("holder", screen);
  auto* p = holder->AddComponent<PersistentManager>();
  // Adding the component detaches the holder. Left under "screen", it would go down with its
  // parent.
  EXPECT_EQ(holder->parent(), nullptr);
  world.scene().DestroyNonPersistent();
  world.RunFrame(1.0 / 60);
  EXPECT_FALSE(screenRef);
  EXPECT_EQ(PersistentManager::Instance(), p);
  EXPECT_TRUE(p->IsAlive());
}

TEST(SingletonTest, AutoCreateMakesExactlyOneObjectNamedAfterItsClass) {
  World world;
  capshot::test::LogCapture log;
  AutoManager* a = AutoManager::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->gameObject().name(), "AutoManager");
  EXPECT_TRUE(a->gameObject().IsPersistent());
  EXPECT_EQ(AutoManager::Instance(), a);
  EXPECT_EQ(world.scene().FindObjectsOfType<AutoManager>().size(), 1u);
  EXPECT_TRUE(log.Contains("Don't have AutoManager on Scene"));
}

TEST(SingletonTest, AutoCreateAdoptsAnExistingObjectAndDestroysLaterCopies) {
  World world;
  auto* existing = world.scene().CreateObject("placed")->AddComponent<AutoManager>();
  EXPECT_EQ(AutoManager::Instance(), existing);
  GameObject* copy = world.scene().CreateObject("copy");
  copy->AddComponent<AutoManager>();
  EXPECT_FALSE(copy->IsAlive());
}

TEST(SingletonTest, SceneAutoCreateReportsASecondCopyAndClearsOnDestroy) {
  World world;
  capshot::test::LogCapture log;
  SceneAuto* a = SceneAuto::Instance();
  GameObject* copy = world.scene().CreateObject("copy");
  copy->AddComponent<SceneAuto>();
  // Unlike AutoManager, a second SceneAuto stays alive and is only reported.
  EXPECT_TRUE(copy->IsAlive());
  EXPECT_TRUE(log.ContainsError("There is more than one SceneAuto in the scene."));
  world.scene().Destroy(&a->gameObject());
  // With the object destroyed and quit sent, Instance() returns null and makes no replacement.
  world.SendQuit();
  EXPECT_EQ(SceneAuto::Instance(), nullptr);
}

}  // namespace
