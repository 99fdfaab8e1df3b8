#include <gtest/gtest.h>

#include <limits>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Text.h"
#include "game/core/OfflineData.h"
#include "game/i18n/Localization.h"
#include "game/i18n/TextIds.h"
#include "game/objects/BaseBottle.h"
#include "game/objects/BottleAnimation.h"
#include "game/objects/ForceController.h"
#include "game/objects/LidCheck.h"
#include "game/objects/PhysicMaterialManager.h"
#include "game/objects/StarCheck.h"
#include "game/play/InGameManager.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/FlyingGemObject.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/GamePopTopManager.h"
#include "levelcheck/LevelSession.h"

namespace {

using namespace capshot;
using levelcheck::LevelSession;

// The real game scene, headless, over three test levels (the last is level 3):
//   1: a star and a gem sit on the seated lid of a wine bottle, a second star high on its flight
//   2: a glass soda (type 1, the gem tutorial's bottle) with three milk cartons lying around it,
//      their lids aimed at it (bottle 0 is the soda, 1-3 the cartons)
//   3: four stars on the wine lid's flight, three needed
class LevelRulesTest : public ::testing::Test {
 protected:
  LevelSession session{CAPSHOT_FIXTURES_DIR "/levelrules", CAPSHOT_SOURCE_DIR "/assets/config/settings.json"};
  InGameManager* manager() { return InGameManager::Instance(); }
  GamePopTopManager* pointer() { return GamePopTopManager::Instance(); }
  int Gems() { return CurrencyManager::Instance()->GetCurrencyValue(CurrencyEnum::Type::Gems); }
  // Waits for the result task, then reloads the way Next does once its interstitial is over.
  void NextAndReload() {
    session.world().RunSeconds(2);
    manager()->OnReloadGame();
    ASSERT_TRUE(session.world().RunUntil([this] { return manager()->IsLoading(); }, 5));
    ASSERT_TRUE(
        session.world().RunUntil([this] { return manager()->GameStart() && !manager()->IsLoading(); }, 10));
  }
};

TEST_F(LevelRulesTest, ASeatedLidPassesThroughPickupsUntouched) {
  const int gemsBefore = Gems();
  auto result = session.Attempt(1, {}, false, 3.0);  // live for 3 s, no tap
  EXPECT_EQ(result.stars, 0);
  EXPECT_EQ(manager()->GetCurrentStar(), 0);
  EXPECT_EQ(Gems(), gemsBefore);
  for (StarCheck* star : session.world().scene().FindObjectsOfType<StarCheck>())
    EXPECT_FALSE(star->isGetTheStar);
  for (GemsCheck* gem : session.world().scene().FindObjectsOfType<GemsCheck>()) EXPECT_FALSE(gem->isGetGem);
}

TEST_F(LevelRulesTest, ALaunchedLidCollectsWhatItSatInAndWhatItFliesThrough) {
  const int gemsBefore = Gems();
  auto result = session.Attempt(1, {{0, 0.6}});
  EXPECT_TRUE(result.passed);
  EXPECT_EQ(result.stars, 3);  // two stars and the gem
  EXPECT_EQ(Gems(), gemsBefore + 1);
}

TEST_F(LevelRulesTest, APickupReachedAfterThePassNoLongerCounts) {
  auto result = session.Attempt(3, {{0, 0.6}});
  ASSERT_TRUE(result.passed);
  session.world().RunSeconds(1.5);  // the lid flies on through the fourth star
  EXPECT_EQ(manager()->GetCurrentStar(), 3);
  int taken = 0, waiting = 0;
  for (StarCheck* star : session.world().scene().FindObjectsOfType<StarCheck>())
    (star->isGetTheStar ? taken : waiting)++;
  EXPECT_EQ(waiting, 1);
  EXPECT_NE(manager()->ScoreText().find("3/3"), std::string::npos);
}

// The break count feeds the gem drop; a count stored at the top of the range must not wrap.
TEST_F(LevelRulesTest, TheStoredBreakCountSaturates) {
  session.Attempt(1, {}, false, 0.1);
  engine::GameObject& bottle =
      session.world().scene().FindObjectsOfType<ForceController>().at(0)->gameObject();
  for (int stored : {std::numeric_limits<int>::max() - 1, std::numeric_limits<int>::max()}) {
    OfflineData::SetInt(InGameManager::BREAKING_NUMBER, stored);
    manager()->BreakBottle(&bottle);
    EXPECT_EQ(OfflineData::GetInt(InGameManager::BREAKING_NUMBER, 0), std::numeric_limits<int>::max());
  }
}

TEST_F(LevelRulesTest, EveryLidOfALevelHasANameOfItsOwn) {
  session.Attempt(2, {}, false, 0.1);
  std::set<std::string> names;
  for (const auto& force : manager()->listForce()) names.insert(force->_libObject->name());
  EXPECT_EQ(names.size(), manager()->listForce().size());
  EXPECT_EQ(names.count("Lid0"), 1u);
}

TEST_F(LevelRulesTest, SeatedLidsWearTheirKindsSharedLidMaterialUntilLaunched) {
  session.Attempt(1, {}, false, 0.1);
  PhysicMaterialManager* materials = PhysicMaterialManager::Instance();
  ASSERT_NE(materials, nullptr);
  const engine::PhysicsMaterialPtr shared = materials->FrictionFor("wine");
  ASSERT_TRUE(shared);
  EXPECT_FLOAT_EQ(shared->bounciness(), 0.25f);
  EXPECT_FLOAT_EQ(shared->friction(), 0.05f);
  ForceController* wine = manager()->listForce().at(0).get();
  auto* collider = wine->_libObject->GetComponent<engine::PolygonCollider2D>();
  EXPECT_EQ(collider->sharedMaterial(), shared);
  wine->OnTouchMe();
  session.world().RunFrames(3);
  EXPECT_NE(collider->sharedMaterial(), shared);  // a launched lid has a material of its own
  EXPECT_FLOAT_EQ(collider->sharedMaterial()->friction(), 0.05f);
}

TEST_F(LevelRulesTest, TwoLaunchedLidsCrackAGlassBottle) {
  session.Attempt(2, {{1, 0.6}, {2, 0.62}}, false, 6);
  ASSERT_FALSE(manager()->Bottles(BottleKind::Soda).empty());
  auto* anim = manager()->Bottles(BottleKind::Soda)[0]->GetComponent<BottleAnimation>();
  ASSERT_NE(anim, nullptr);
  EXPECT_TRUE(anim->crack);
  EXPECT_FALSE(anim->broken);
  EXPECT_EQ(manager()->Bottles(BottleKind::Soda)[0]->GetComponent<ForceController>()->CountHitByLid(), 2);
}

TEST_F(LevelRulesTest, ThreeLaunchedLidsBreakAGlassBottleAndReleaseItsGem) {
  OfflineData::SetInt(InGameManager::TUTORIAL_GEM, 0);
  session.Attempt(2, {{1, 0.6}, {2, 0.62}, {3, 0.64}}, false, 6);
  ASSERT_FALSE(manager()->Bottles(BottleKind::Soda).empty());
  auto* anim = manager()->Bottles(BottleKind::Soda)[0]->GetComponent<BottleAnimation>();
  ASSERT_NE(anim, nullptr);
  EXPECT_TRUE(anim->broken);
  EXPECT_EQ(manager()->Bottles(BottleKind::Soda)[0]->GetComponent<ForceController>(),
            nullptr);  // passive shards now
  EXPECT_EQ(OfflineData::GetInt(InGameManager::TUTORIAL_GEM, 0), 1);
  EXPECT_FALSE(session.world().scene().FindObjectsOfType<FlyingGemObject>(true).empty());
}

TEST_F(LevelRulesTest, PassingTheLastLevelSaysAllDoneAndNextGoesToTheFirstLevelNotPerfect) {
  ASSERT_TRUE(session.Attempt(1, {{0, 0.6}}).passed);  // level 1 perfect: 3 of 3
  session.world().RunSeconds(2);
  ASSERT_EQ(pointer()->currentLevel, 2);
  ASSERT_TRUE(session.Attempt(3, {{0, 0.6}}).passed);
  session.world().RunSeconds(2);
  EXPECT_TRUE(manager()->AllLevelsDone());
  EXPECT_EQ(pointer()->currentLevel, 2);  // level 2 has no stars yet
  EXPECT_EQ(OfflineData::GetInt(GamePopTopManager::LEVEL_CURRENT_KEY), 2);
  auto* title = manager()->endScreen.titleComplete->GetComponentInChildren<engine::Text>(true);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), Localization::GetTextWithID(TextIds::UI_ALL_LEVELS_DONE));
  EXPECT_NE(title->text(), Localization::GetTextWithID(TextIds::UI_LEVEL_PASSED));
  NextAndReload();
  EXPECT_EQ(manager()->CurrentLevel(), 2);
  EXPECT_FALSE(manager()->AllLevelsDone());
  EXPECT_EQ(title->text(), Localization::GetTextWithID(TextIds::UI_LEVEL_PASSED));
}

TEST_F(LevelRulesTest, WithEveryLevelPerfectThePlayerGoesBackToLevelOne) {
  GameDataManager* progress = GameDataManager::Instance();
  for (int i = 0; i < 3; ++i) progress->SetPassLevelById(i, 3);
  ASSERT_TRUE(session.Attempt(3, {{0, 0.6}}).passed);
  session.world().RunSeconds(2);
  EXPECT_EQ(pointer()->currentLevel, 1);
}

TEST_F(LevelRulesTest, APointerPastTheLastLevelPlaysALevelThatExists) {
  pointer()->UpdateCurrentLevel(21);  // stored by an older build
  manager()->OnReloadGame();
  ASSERT_TRUE(session.world().RunUntil([this] { return manager()->IsLoading(); }, 5));
  ASSERT_TRUE(
      session.world().RunUntil([this] { return manager()->GameStart() && !manager()->IsLoading(); }, 10));
  EXPECT_EQ(manager()->CurrentLevel(), 1);
  EXPECT_EQ(pointer()->currentLevel, 1);
  EXPECT_FALSE(manager()->listForce().empty());  // a real level with its bottle
}

}  // namespace

namespace {

// The shipped levels where seated lids used to take pickups: level 2's gem on the first live frame,
// level 4's carton cap taking a star at once, level 15's two stars as its bottles topple.
class ShippedLevelsUntouchedTest : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevelsUntouchedTest, NothingIsCollectedWithoutATap) {
  LevelSession session{CAPSHOT_SOURCE_DIR "/assets/streaming",
                       CAPSHOT_SOURCE_DIR "/assets/config/settings.json"};
  auto result = session.Attempt(GetParam(), {}, false, 3.0);
  EXPECT_EQ(result.stars, 0) << "level " << GetParam();
  EXPECT_FALSE(InGameManager::Instance()->Attempt().IsShowEndGame());
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedLevelsUntouchedTest, ::testing::Values(2, 4, 15));

}  // namespace
