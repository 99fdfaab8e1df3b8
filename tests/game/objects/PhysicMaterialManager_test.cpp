/*
 * Checks how the manager copies table rows into the physics materials it hands out by kind name.
 * Each test builds a Materials, which runs one frame first; one test then reads the values back,
 * and the other swaps in an edited table and calls SetValuePhysic again to see which row decides.
 */
#include "game/objects/PhysicMaterialManager.h"

#include <gtest/gtest.h>

#include "support/BottleScene.h"

namespace capshot::test {
namespace {

// The manager as the game builds it, over the game's table, started in a play scene.
struct Materials {
  BottleScene scene;
  PhysicMaterialManager* manager = PhysicMaterialManager::Build(scene.world().scene());
  Materials() { scene.world().RunFrames(1); }
};

TEST(PhysicMaterialManager, StartPushesTheTableIntoTheSharedMaterials) {
  Materials m;
  for (const char* kind : {"wine", "soda", "milk", "coke", "energy", "spray"}) {
    ASSERT_TRUE(m.manager->BounceFor(kind)) << kind;
    EXPECT_FLOAT_EQ(m.manager->BounceFor(kind)->bounciness(), 0.1f) << kind;
    EXPECT_FLOAT_EQ(m.manager->BounceFor(kind)->friction(), 1.0f) << kind;
    EXPECT_FLOAT_EQ(m.manager->FrictionFor(kind)->bounciness(), 0.25f) << kind;
    EXPECT_FLOAT_EQ(m.manager->FrictionFor(kind)->friction(), 0.05f) << kind;
  }
  EXPECT_EQ(m.manager->BounceFor("cokeleft"), nullptr);  // names are exact in the lists
}

TEST(PhysicMaterialManager, TheLastMatchingRowWinsAndAnUnnamedMaterialKeepsItsValues) {
  Materials m;
  // A copy is edited, so the table held by the scene keeps its values.
  auto edited = std::make_shared<DataPhysic>(*m.scene.table);
  edited->data[3].bottleBounciness = 0.3f;  // cokeleft
  edited->data[4].bottleBounciness = 0.6f;  // cokeright
  edited->data[4].capFriction = 0.9f;
  auto glass = std::make_shared<engine::PhysicsMaterial2D>(0.7f, 0.2f);
  // No row supplies values for this entry, so its 0.7 and 0.2 must come through SetValuePhysic
  // unchanged.
  m.manager->bounces.push_back({"Glass", glass});
  m.manager->dataPhysic = edited;
  m.manager->SetValuePhysic();
  // Rows 3 and 4 both feed coke: 0.3 is written first, then 0.6 replaces it.
  EXPECT_FLOAT_EQ(m.manager->BounceFor("coke")->bounciness(), 0.6f);
  EXPECT_FLOAT_EQ(m.manager->FrictionFor("coke")->friction(), 0.9f);
  EXPECT_FLOAT_EQ(m.manager->BounceFor("wine")->bounciness(), 0.1f);
  EXPECT_FLOAT_EQ(glass->bounciness(), 0.7f);
  EXPECT_FLOAT_EQ(glass->friction(), 0.2f);
}

}  // namespace
}  // namespace capshot::test
