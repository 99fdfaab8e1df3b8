// The bottle store through the real scene, headless: taps land where the screen shows the buttons,
// the preferences are a real file, and a restart is a new scene over the same data folder.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/InputRouter.h"
#include "game/looks/ThemeManager.h"
#include "game/play/ButtonNotification.h"
#include "game/progress/Constant.h"
#include "game/screens/StorePopups.h"
#include "game/store/StoreScene.h"
#include "support/TempDir.h"

namespace {

using namespace capshot;
using namespace capshot::test;
using TabPos = BottleStoreManager::TabPos;

// Each test gets its own data folder and a scene already started over it. Calling Start() again in
// a test plays the part of closing and reopening the game, so what is checked after it must have
// come from the saved files.
class BottleStoreTest : public ::testing::Test {
 protected:
  void Start() {
    // The old scene must be gone before the new one is built: assigning alone would construct the
    // second while the first still lived over the same folder. Tiles, popups and other pointers
    // taken from the old scene are dangling after this.
    scene.reset();
    scene = std::make_unique<ShellScene>(dir.File("data"));
  }
  void SetUp() override {
    // The switches are static and outlive the scene, so they are cleared before the scene starts
    // and again in TearDown. Otherwise a prize set by one test would still be marked in the next
    // one run by the same process.
    Constant::ResetSwitches();
    Start();
  }
  void TearDown() override { Constant::ResetSwitches(); }
  ShellScene& s() { return *scene; }
  engine::GameObject* StoreObject(const std::string& name) { return s().In("BottleStore", name); }
  void Tab(const char* name) {
    s().Tap(StoreObject(name));
    s().Settle(0.5);
  }

  // Declared before the scene on purpose: members are destroyed in reverse order, so the scene is
  // gone before its folder is.
  TempDir dir;
  std::unique_ptr<ShellScene> scene;
};

TEST_F(BottleStoreTest, BuyingAFaceWithItsExactPriceEquipsItAndEveryFaceKeepsItsPriceAndTierAfterARestart) {
  OpenStore(s());
  EXPECT_EQ(Store()->tabPos(), TabPos::Store);  // home's Store button opens the shop
  Tab("TabFaces");
  // The legendary face is shown second, out of its catalogue place: the display order is a copy.
  ASSERT_GE(Store()->FaceTiles().size(), 2u);
  FaceItem* legend = Store()->FaceTiles()[1];
  ASSERT_EQ(legend->Face()->type, ItemData::kLegendaryType);
  // Id and price are copied out as numbers because the tile does not survive the restart below.
  const int id = legend->Face()->itemID;
  const int price = legend->Face()->price;
  // Exactly the price, so the zero checked afterwards shows both that an equal amount is enough
  // and that the full price was taken.
  SetGems(price);
  s().Tap(&legend->gameObject());
  s().Settle(0.5);

  EXPECT_EQ(Gems(), 0);
  EXPECT_TRUE(OwnedFace(id)->unlock);
  EXPECT_EQ(Store()->GetBottleSaveData().faceData.itemID, id);
  EXPECT_EQ(PreviewFace(), id);  // the store's bottle wears it at once
  auto* popup = dynamic_cast<StorePurchasePopup*>(UIManager::Instance()->GetCurrentPopup());
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->shownItem(), id);
  EXPECT_TRUE(FaceTile(id)->WornShown());

  Start();
  const ItemConfigData catalogue = ShippedCatalogue();
  const std::vector<FaceData>& faces = CharacterDataController::Instance()->GetFaces();
  // Must hold before the loop, which reads both lists with the same index.
  ASSERT_EQ(faces.size(), catalogue.faces.size());
  for (size_t i = 0; i < faces.size(); ++i) {
    SCOPED_TRACE("face " + std::to_string(faces[i].itemID));
    EXPECT_EQ(faces[i].itemID, catalogue.faces[i].itemID);  // the saved list keeps the catalogue's order
    EXPECT_EQ(faces[i].price, catalogue.faces[i].price);
    EXPECT_EQ(faces[i].type, catalogue.faces[i].type);
    // A face may be unlocked for two reasons only: it was just bought, or the catalogue ships it
    // unlocked. This also catches a purchase that unlocks a neighbour or a restart that loses one.
    EXPECT_EQ(faces[i].unlock, faces[i].itemID == id || catalogue.faces[i].unlock);
  }
  EXPECT_EQ(Gems(), 0);
  EXPECT_EQ(CharacterDataController::Instance()->GetBottleById(0).faceData.itemID, id);
  OpenStore(s());
  EXPECT_EQ(PreviewFace(), id);
}

TEST_F(BottleStoreTest, ABoughtColourIsOwnedAndSavedButWornOnlyOnceTappedAgain) {
  OpenStore(s());
  Tab("TabColors");
  // Remembered before the purchase, to show that buying a colour leaves the worn one as it was,
  // unlike buying a face.
  const int worn = Store()->GetBottleSaveData().colorData.itemID;
  ColorItem* tile = ColorTile(15);
  ASSERT_NE(tile, nullptr);
  ASSERT_TRUE(tile->PriceShown());
  SetGems(tile->Color()->price);
  // Taps go to the place where the tile stands on the screen, so the list has to be scrolled to it
  // first.
  ShowInList(s(), &tile->gameObject());
  s().Tap(&tile->gameObject());
  s().Settle(0.5);
  EXPECT_EQ(Gems(), 0);
  // The tile is looked up again, so the check does not rely on the list having kept the same
  // object after the purchase.
  EXPECT_TRUE(ColorTile(15)->Color()->unlock);
  EXPECT_EQ(Store()->GetBottleSaveData().colorData.itemID, worn);
  EXPECT_NE(UIManager::Instance()->GetCurrentPopup(), nullptr);
  s().Back();  // the popup first
  s().Settle(0.5);
  EXPECT_EQ(UIManager::Instance()->GetCurrentPopup(), nullptr);
  ASSERT_TRUE(s().Shown(s().Find("BottleStore")));

  ShowInList(s(), &ColorTile(15)->gameObject());
  s().Tap(&ColorTile(15)->gameObject());
  EXPECT_EQ(Store()->GetBottleSaveData().colorData.itemID, 15);
  EXPECT_TRUE(ColorTile(15)->WornShown());
  EXPECT_EQ(Gems(), 0);

  Start();
  // Indexes by position, which works as long as colour 15 stands at place 15 of the saved list.
  EXPECT_TRUE(CharacterDataController::Instance()->GetColors()[15].unlock);
  EXPECT_EQ(CharacterDataController::Instance()->GetBottleById(0).colorData.itemID, 15);
}

TEST_F(BottleStoreTest, TheArrowsTurnThroughThirteenBottlesEachInItsOwnLook) {
  OpenStore(s());
  Tab("TabFaces");
  EXPECT_EQ(Store()->BottleID(), 0);
  // Ids run from 0 to 12 and wrap both ways: back from 0 gives 12 and forward from 12 gives 0.
  // Twelve steps forward from 0 reach 12, and the thirteenth is home again.
  s().Tap(StoreObject("Previous"));
  EXPECT_EQ(Store()->BottleID(), 12);
  s().Tap(StoreObject("Next"));
  EXPECT_EQ(Store()->BottleID(), 0);
  for (int i = 0; i < 12; ++i) s().Tap(StoreObject("Next"));
  EXPECT_EQ(Store()->BottleID(), 12);
  s().Tap(StoreObject("Next"));
  EXPECT_EQ(Store()->BottleID(), 0);
  // Each bottle shows its own record's face: dress bottle 3 and come back to it.
  for (int i = 0; i < 3; ++i) s().Tap(StoreObject("Next"));
  SetGems(OwnedFace(1)->price);
  FaceItem* tile = FaceTile(1);
  ShowInList(s(), &tile->gameObject());
  s().Tap(&tile->gameObject());
  s().Settle(0.5);
  // Closes the purchase popup, so that the arrows can be tapped again.
  s().Back();
  s().Settle(0.5);
  EXPECT_EQ(CharacterDataController::Instance()->GetBottleById(3).faceData.itemID, 1);
  // The face was bought while bottle 3 was shown, so bottle 0 must still wear face 0: owning is
  // shared, wearing belongs to each bottle.
  EXPECT_EQ(CharacterDataController::Instance()->GetBottleById(0).faceData.itemID, 0);
  // One step back shows bottle 2, which was never dressed and has face 0; one step forward returns
  // to bottle 3 and its face 1.
  s().Tap(StoreObject("Previous"));
  EXPECT_EQ(PreviewFace(), 0);
  s().Tap(StoreObject("Next"));
  EXPECT_EQ(PreviewFace(), 1);
}

TEST_F(BottleStoreTest, ThemesAreBoughtOnceAndPickedFree) {
  OpenStore(s());
  Tab("TabThemes");
  CharacterDataController* looks = CharacterDataController::Instance();
  std::vector<ThemeItem*> tiles = Store()->ThemeTiles();
  ASSERT_EQ(tiles.size(), looks->GetThemes().size());
  // The theme in use: nothing happens.
  SetGems(1000);
  // With 1000 gems in hand a wrong charge would show; with none it could pass unnoticed.
  s().Tap(&tiles[0]->gameObject());
  EXPECT_EQ(Gems(), 1000);
  EXPECT_EQ(looks->CurrentThemeID(), 0);
  // A theme bought with exactly its price.
  SetGems(looks->GetTheme(1)->price);
  s().Tap(&Store()->ThemeTiles()[1]->gameObject());
  s().Settle(0.5);
  EXPECT_EQ(Gems(), 0);
  EXPECT_TRUE(looks->GetTheme(1)->unlock);
  EXPECT_EQ(looks->CurrentThemeID(), 1);
  // The choice is checked in two places: the saved id above, and here the theme that is really on
  // display.
  EXPECT_EQ(ThemeManager::Instance()->shownTheme(), 1);
  s().Back();
  s().Settle(0.5);
  // An owned theme is picked without gems.
  s().Tap(&Store()->ThemeTiles()[0]->gameObject());
  EXPECT_EQ(looks->CurrentThemeID(), 0);
  EXPECT_EQ(Gems(), 0);
  Start();
  // Theme 1 is no longer in use at the restart, so this shows that ownership is saved apart from
  // the current choice.
  EXPECT_TRUE(CharacterDataController::Instance()->GetTheme(1)->unlock);
  EXPECT_EQ(CharacterDataController::Instance()->CurrentThemeID(), 0);
}

TEST_F(BottleStoreTest, TooFewGemsBuyNothingAndLeadToTheShop) {
  OpenStore(s());
  Tab("TabFaces");
  SetGems(10);
  FaceItem* tile = FaceTile(3);
  ASSERT_NE(tile, nullptr);
  s().Tap(&tile->gameObject());
  s().Settle(0.5);
  EXPECT_FALSE(OwnedFace(3)->unlock);
  // A refused purchase must neither unlock the face nor take the gems that were there.
  EXPECT_EQ(Gems(), 10);
  engine::GameObject* popup = s().Find("StoreNotEnoughGemsPopup");
  ASSERT_TRUE(s().Shown(popup));
  // The popup's button has to do two things, both checked below: close the popup, and turn the
  // store from the faces to the shop tab.
  s().Tap(popup->FindDeep("GetGems"));
  s().Settle(0.5);
  EXPECT_FALSE(s().Shown(popup));
  EXPECT_EQ(Store()->tabPos(), TabPos::Store);
  EXPECT_TRUE(s().Shown(StoreObject("Shop")));
}

TEST_F(BottleStoreTest, TheListScrollsByDragAndCoastsOnAfterTheRelease) {
  OpenStore(s());
  Tab("TabFaces");
  engine::ScrollRect* scroll = Store()->scrollRect.get();
  ASSERT_NE(scroll, nullptr);
  // Brings the layout up to date before the viewport's rectangle is read; the drag's start point
  // is worked out from it.
  engine::Canvas::ForceUpdateCanvases();
  auto* canvas = scroll->gameObject().GetComponentInParent<engine::Canvas>();
  const engine::Rect v = ui::CanvasRect(*scroll->viewport());
  // A point inside the viewport, half way across and at 0.3 of its height, converted because
  // pointer events are given in screen coordinates.
  const engine::Vec2 from = canvas->CanvasToScreen({v.x + v.width / 2, v.y + v.height * 0.3f});
  const float before = scroll->verticalNormalizedPosition();
  auto& input = s().world().input();
  input.PushPointer({engine::RawPointerEvent::Type::Down, 0, from});
  s().world().RunFrames(1);
  // Six moves of 25, from 25 to 150, with a frame after each, so the list sees a steady drag and
  // not one jump. The release comes at 150 too, the place of the last move, and adds no distance.
  for (int i = 1; i <= 6; ++i) {
    input.PushPointer(
        {engine::RawPointerEvent::Type::Move, 0, {from.x, from.y - 25.0f * static_cast<float>(i)}});
    s().world().RunFrames(1);
  }
  input.PushPointer({engine::RawPointerEvent::Type::Up, 0, {from.x, from.y - 150}});
  s().world().RunFrames(1);
  const float released = scroll->verticalNormalizedPosition();
  EXPECT_LT(released, before);  // dragged up: the list moves on towards its end
  // No input is sent during these 20 frames, so a further fall of the position can only come from
  // the list's own motion.
  s().world().RunFrames(20);
  EXPECT_LT(scroll->verticalNormalizedPosition(), released);  // and coasts on
}

TEST_F(BottleStoreTest, HomeAndTheBackKeyReturnHome) {
  OpenStore(s());
  EXPECT_FALSE(s().Shown(s().In("HomeUI", "HomeButtons")));
  s().Tap(StoreObject("Home"));
  s().Settle(0.5);
  EXPECT_FALSE(s().Shown(s().Find("BottleStore")));
  EXPECT_TRUE(s().Shown(s().In("HomeUI", "HomeButtons")));
  // The store keeps nothing between openings: bottle 0 and the opening tab again.
  OpenStore(s());
  // Bottle and tab are both moved off their opening values before leaving; otherwise the reset
  // checked at the end would prove nothing.
  s().Tap(StoreObject("Next"));
  Tab("TabColors");
  s().Back();
  s().Settle(0.5);
  EXPECT_TRUE(s().Shown(s().In("HomeUI", "HomeButtons")));
  // The key press is spent on leaving the store and must not also bring up home's Exit.
  EXPECT_FALSE(s().Shown(s().In("HomeUI", "Exit")));
  OpenStore(s());
  EXPECT_EQ(Store()->BottleID(), 0);
  EXPECT_EQ(Store()->tabPos(), TabPos::Store);
}

TEST_F(BottleStoreTest, HomesStoreBadgeShowsOnceTheGemsBuyTheCheapestLook) {
  engine::GameObject* button = s().In("HomeButtons", "Store");
  ASSERT_NE(button, nullptr);
  auto* notify = button->GetComponent<ButtonNotification>();
  ASSERT_NE(notify, nullptr);
  s().Settle(0.2);
  const int cheapest = CharacterDataController::Instance()->GetLowPriceToBuy();
  EXPECT_EQ(notify->threshold(), cheapest);
  ASSERT_NE(notify->badge(), nullptr);
  // Both sides of the limit are tried: one gem short hides the badge, the exact price shows it. If
  // the cheapest look cost 100, 99 would hide it and 100 would show it. Dropping to 0 then checks
  // that it goes away again.
  SetGems(cheapest - 1);
  s().Settle(0.1);
  EXPECT_FALSE(notify->badge()->activeSelf());
  SetGems(cheapest);
  s().Settle(0.1);
  EXPECT_TRUE(s().Shown(notify->badge()));
  SetGems(0);
  s().Settle(0.1);
  EXPECT_FALSE(notify->badge()->activeSelf());
}

TEST_F(BottleStoreTest, ASpinWheelPrizeIsMarkedNewAndTheListOpensAtIt) {
  // Set by hand, without turning the wheel, and before the store is opened, so that the faces tab
  // finds the prize when it is shown.
  Constant::isLastUnlockIsFace = true;
  Constant::lastUnlockItem = 20;
  OpenStore(s());
  Tab("TabFaces");
  FaceItem* prize = FaceTile(20);
  ASSERT_NE(prize, nullptr);
  EXPECT_TRUE(prize->isNew);
  EXPECT_TRUE(prize->objNew->activeSelf());
  EXPECT_TRUE(StoreObject("TabFaces")->FindDeep("Prize")->activeSelf());
  for (FaceItem* other : Store()->FaceTiles())
    if (other != prize) {
      // The mark belongs to the prize alone; without this loop a store that marked every face
      // would pass.
      EXPECT_FALSE(other->isNew);
    }
  // The list stands at the prize's row (eight rows of three; the prize's row 8 is one of the last two, so the
  // list stands at its end).
  EXPECT_EQ(Store()->TargetRow(), 8);
  // 0 is the end of the list, as in the drag test, where the value falls on the way there. The
  // target and the position really reached are checked separately.
  EXPECT_FLOAT_EQ(Store()->ScrollTarget(), 0.0f);
  EXPECT_NEAR(Store()->scrollRect->verticalNormalizedPosition(), 0.0f, 1e-4f);
  Constant::ResetSwitches();
}

}  // namespace
