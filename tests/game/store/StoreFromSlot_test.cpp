// The store over the play screen, from the unlock slot: the item the slot gave opens the store on its
// page (faces or colours), marked new there, once; the next opening from play is on the shop. The
// store's back key closes the store and nothing under it.
#include <gtest/gtest.h>

#include "game/looks/CharacterDataController.h"
#include "game/play/GameController.h"
#include "game/play/InGameManager.h"
#include "game/play/Roulette.h"
#include "game/progress/Constant.h"
#include "game/store/StoreScene.h"
#include "support/TempDir.h"

namespace {

using namespace capshot;
using namespace capshot::test;
using TabPos = BottleStoreManager::TabPos;

struct Won {
  const char* name;
  bool face;  // only faces are left locked, else only colours
  TabPos page;
};

class StoreFromSlotTest : public ::testing::TestWithParam<Won> {
 protected:
  void SetUp() override { Constant::ResetSwitches(); }
  TempDir dir;
  ShellScene s{dir.File("data")};

  GameController* Controller() { return s.world().scene().FindObjectOfType<GameController>(true); }
  bool StoreShown() { return Store() && s.Shown(&Store()->gameObject()); }

  // Leaves one item of the kind locked, so the slot gives exactly that one.
  int LockOne(bool face) {
    CharacterDataController* looks = CharacterDataController::Instance();
    for (FaceData& f : looks->GetFaces()) f.unlock = true;
    for (ColorData& c : looks->GetColors()) c.unlock = true;
    int id = -1;
    if (face) {
      looks->GetFaces()[7].unlock = false;
      id = looks->GetFaces()[7].itemID;
    } else {
      looks->GetColors()[9].unlock = false;
      id = looks->GetColors()[9].itemID;
    }
    looks->SaveData();
    return id;
  }
  void Play() {
    s.Tap(s.In("HomeButtons", "Play"));
    ASSERT_TRUE(s.world().RunUntil(
        [] { return InGameManager::Instance() && InGameManager::Instance()->GameStart(); }, 10));
    s.Settle(1);
  }
  Roulette* OpenSlot() {
    UIManager::Instance()->PushPopUp(MenuType::UNLOCK_SLOT_POPUP);
    s.Settle(0.6);
    Roulette* slot = s.Find("UnlockSlotPopup")->GetComponent<Roulette>();
    EXPECT_TRUE(s.world().RunUntil([slot] { return !slot->revealing(); }, 5));
    return slot;
  }
};

TEST_P(StoreFromSlotTest, TheItemWonAtTheSlotOpensTheStoreOnItsPageOnce) {
  const int id = LockOne(GetParam().face);
  Play();
  Roulette* slot = OpenSlot();
  ASSERT_EQ(slot->itemID, id);
  EXPECT_EQ(Constant::lastUnlockItem, id);
  EXPECT_EQ(Constant::isLastUnlockIsFace, GetParam().face);
  ASSERT_TRUE(s.Shown(s.In("UnlockSlotPopup", "TryItOn")));
  s.Tap(s.In("UnlockSlotPopup", "TryItOn"));
  ASSERT_TRUE(s.world().RunUntil([&] { return StoreShown() && Store()->IsReady(); }, 5));
  s.Settle(0.8);
  EXPECT_FALSE(s.Shown(s.Find("UnlockSlotPopup")));
  EXPECT_EQ(Store()->tabPos(), GetParam().page);
  EXPECT_TRUE(Controller()->ShopShown());
  // The page shows the won item as new; the mark is spent.
  int marked = 0;
  if (GetParam().face) {
    for (FaceItem* tile : Store()->FaceTiles())
      if (tile->isNew) marked += tile->Face()->itemID == id ? 1 : 100;
  } else {
    for (ColorItem* tile : Store()->ColorTiles())
      if (tile->isNew) marked += tile->Color()->itemID == id ? 1 : 100;
  }
  EXPECT_EQ(marked, 1);
  EXPECT_EQ(Constant::lastUnlockItem, -1);

  // The back key closes the store, and only the store: no pause panel opens under it.
  s.Back();
  s.Settle(0.8);
  EXPECT_FALSE(StoreShown());
  EXPECT_FALSE(Controller()->ShopShown());
  EXPECT_FALSE(s.Shown(Controller()->objUIPause));
  EXPECT_TRUE(s.Shown(s.Find("GameUI")));

  // Once: the next opening from play is on the shop.
  Controller()->OnShop();
  ASSERT_TRUE(s.world().RunUntil([&] { return StoreShown(); }, 2));
  s.Settle(0.8);
  EXPECT_EQ(Store()->tabPos(), TabPos::Store);
  Controller()->HideShop();
  s.Settle(0.8);
  EXPECT_FALSE(StoreShown());
}

INSTANTIATE_TEST_SUITE_P(Items, StoreFromSlotTest,
                         ::testing::Values(Won{"Face", true, TabPos::Face},
                                           Won{"Colour", false, TabPos::Color}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
