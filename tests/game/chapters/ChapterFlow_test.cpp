// Home → chapters → levels → play through the real game scene: the chapter cards of the level index,
// buying a locked chapter with gems, the level buttons and the way back.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/ui/Text.h"
#include "game/chapters/ChapterScene.h"
#include "game/play/InGameManager.h"
#include "game/progress/ChapterPurchase.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/Define.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/GamePopTopManager.h"
#include "support/TempDir.h"

namespace {

using namespace capshot;
using test::ChapterScene;
using CurrencyType = CurrencyManager::Type;

int GemBalance() { return CurrencyManager::Instance()->GetCurrencyValue(CurrencyType::Gems); }

void SetGems(int amount) {
  CurrencyManager::Instance()->SetValue(CurrencyType::Gems, amount);
  CurrencyManager::Instance()->Save();
}

GameDataManager& Progress() { return *GameDataManager::Instance(); }

class ChapterFlowTest : public ::testing::Test {
 protected:
  void Start(int levels) {
    if (levels > 0) assets = test::AssetsWithLevels(dir.path() / "assets", levels);
    Restart();
  }
  // A new run of the game over the same data folder.
  void Restart() {
    scene.reset();
    scene = std::make_unique<ChapterScene>(dir.File("data"), test::ChapterSceneOptions{540, 960, assets});
  }
  ChapterScene& s() { return *scene; }
  void BuyFromPopup() {
    ASSERT_EQ(s().CurrentPopup(), MenuType::LOCKED_CHAPTER_POPUP);
    s().Tap(s().In("LockedChapter", "Buy"));
    s().Settle(1.5);
  }

  test::TempDir dir;
  std::string assets = CAPSHOT_SOURCE_DIR "/assets/streaming";
  std::unique_ptr<ChapterScene> scene;
};

TEST_F(ChapterFlowTest, FortyFiveLevelsGiveTwoCardsThePartialThirdChapterIsNotListed) {
  Start(45);
  s().OpenChapters();
  ASSERT_EQ(s().CurrentMenu(), MenuType::CHAPTER_MENU);
  const auto cards = s().Cards();
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_TRUE(cards[0]->_chapter.isUnlock);
  EXPECT_FALSE(cards[1]->_chapter.isUnlock);
  EXPECT_EQ(cards[1]->_txtName->text(), "Chapter 2");
  EXPECT_TRUE(cards[1]->_lockObj->activeSelf());
  EXPECT_FALSE(cards[1]->_unlockObj->activeSelf());
  EXPECT_EQ(cards[1]->_txtRequireStars->text(), "35 <sprite name=\"star\">");
}

TEST_F(ChapterFlowTest, ALockedChapterBoughtWithExactlyItsPriceLeavesNoGemsAndStaysOpenAfterARestart) {
  Start(45);
  const int price = Progress().GetPrizeForChapter(1);
  ASSERT_EQ(price, 3500);  // 35 missing stars
  SetGems(price);
  s().OpenChapters();
  s().TapCard(1);
  // The offer names the price.
  auto* priceText = s().In("LockedChapter", "Price")->GetComponent<engine::Text>();
  EXPECT_NE(priceText->text().find("3500"), std::string::npos) << priceText->text();
  BuyFromPopup();
  EXPECT_EQ(GemBalance(), 0);
  EXPECT_TRUE(Progress().IsUnlockChapterId(1));
  EXPECT_TRUE(Progress().IsLevelUnlocked(20));
  EXPECT_EQ(s().CurrentPopup(), MenuType::MENU_DEFAULT);
  ChapterObjectController* card = s().Cards()[1];
  EXPECT_TRUE(card->_chapter.isUnlock);
  EXPECT_FALSE(card->_lockObj->activeSelf());  // the unlock animation took the lock away
  EXPECT_TRUE(card->_unlockObj->activeSelf());

  Restart();
  EXPECT_EQ(GemBalance(), 0);
  EXPECT_TRUE(Progress().IsUnlockChapterId(1));
  EXPECT_EQ(Progress().CurrentLastEpisode(), 1);
  s().OpenChapters();
  EXPECT_TRUE(s().Cards()[1]->_chapter.isUnlock);
  // An open chapter's card opens its levels.
  s().TapCard(1);
  EXPECT_EQ(s().CurrentMenu(), MenuType::LEVEL_SELECT_MENU);
  EXPECT_EQ(Progress().CurrentChapter(), 1);
}

TEST_F(ChapterFlowTest, TooFewGemsBuyNothingAndTheOfferStaysOpen) {
  Start(45);
  SetGems(3499);
  s().OpenChapters();
  s().TapCard(1);
  BuyFromPopup();
  EXPECT_EQ(GemBalance(), 3499);
  EXPECT_FALSE(Progress().IsUnlockChapterId(1));
  EXPECT_EQ(s().CurrentPopup(), MenuType::LOCKED_CHAPTER_POPUP);
  // The back key closes the offer, then leaves for home.
  s().Back();
  s().Settle();
  EXPECT_EQ(s().CurrentPopup(), MenuType::MENU_DEFAULT);
  EXPECT_EQ(s().CurrentMenu(), MenuType::CHAPTER_MENU);
  s().Back();
  s().Settle();
  EXPECT_EQ(s().CurrentMenu(), MenuType::MENU_DEFAULT);
  EXPECT_TRUE(s().Shown(s().In("HomeScreen", "HomeButtons")));
  EXPECT_FALSE(s().Shown(s().In("HomeUI", "Exit")));  // home did not hear the presses
}

TEST_F(ChapterFlowTest, BuyingChapterFourFromChapterOneOpensTwoAndThreeAndLevelEighty) {
  Start(100);
  Progress().gameData.currentLastUnlockEpisode = 1;
  Progress().SaveData();
  const int price = Progress().GetPrizeForChapter(4);
  ASSERT_EQ(price, 15500);
  SetGems(price + 7);
  s().OpenChapters();
  ASSERT_EQ(s().Cards().size(), 5u);
  for (int c : {2, 3, 4}) EXPECT_FALSE(s().Cards()[static_cast<size_t>(c)]->_chapter.isUnlock) << c;
  s().TapCard(4);
  BuyFromPopup();
  EXPECT_EQ(GemBalance(), 7);
  for (int c : {2, 3, 4}) {
    EXPECT_TRUE(Progress().IsUnlockChapterId(c)) << c;
    EXPECT_TRUE(s().Cards()[static_cast<size_t>(c)]->_chapter.isUnlock) << c;
    EXPECT_FALSE(s().Cards()[static_cast<size_t>(c)]->_lockObj->activeSelf()) << c;
  }
  EXPECT_TRUE(Progress().IsLevelUnlocked(80));
  Restart();
  EXPECT_EQ(Progress().CurrentLastEpisode(), 4);
  EXPECT_EQ(GemBalance(), 7);
}

TEST_F(ChapterFlowTest, AnOpenChapterIsNotSoldAgainSoTheChaptersAboveItStayOpen) {
  Start(100);
  Progress().UnlockChapter(3);
  SetGems(100000);
  // Chapter 2 is open through chapter 3; a purchase of it would set the highest chapter back to 2.
  EXPECT_EQ(ChapterPurchase::BuyChapter(2), ChapterPurchase::Result::AlreadyOpen);
  EXPECT_EQ(GemBalance(), 100000);
  EXPECT_EQ(Progress().CurrentLastEpisode(), 3);
  EXPECT_EQ(ChapterPurchase::BuyChapter(5), ChapterPurchase::Result::NoSuchChapter);
  EXPECT_EQ(ChapterPurchase::BuyChapter(-1), ChapterPurchase::Result::NoSuchChapter);
  EXPECT_EQ(GemBalance(), 100000);
}

// The charge and the unlock are one transaction: when the progress write fails, the gems written
// just before it are rolled back with it.
TEST_F(ChapterFlowTest, AFailedUnlockWriteKeepsTheGems) {
  Start(45);
  SetGems(3500);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((dir.path() / "data" / "prefs.db").string().c_str(), &db), SQLITE_OK);
  const char* refuse =
      "CREATE TRIGGER refuse_progress BEFORE INSERT ON preferences WHEN NEW.key = 'DEFINE_SAVE_GAME_DATA' "
      "BEGIN SELECT RAISE(ROLLBACK, 'progress write refused'); END;";
  ASSERT_EQ(sqlite3_exec(db, refuse, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  s().OpenChapters();
  s().TapCard(1);
  BuyFromPopup();
  ASSERT_EQ(sqlite3_exec(db, "DROP TRIGGER refuse_progress", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);

  Restart();
  EXPECT_EQ(GemBalance(), 3500);
  EXPECT_FALSE(Progress().IsUnlockChapterId(1));
}

TEST_F(ChapterFlowTest, ALevelTapBuildsThatLevelAndShowsPlay) {
  Start(0);
  Progress().SetPassLevelById(6, 2);  // level 7: open, two stars
  Progress().SaveData();
  s().OpenChapters();
  s().TapCard(0);
  ASSERT_EQ(s().CurrentMenu(), MenuType::LEVEL_SELECT_MENU);
  auto buttons = s().LevelButtons();
  ASSERT_EQ(buttons.size(), 20u);
  LevelItem* seven = buttons[6];
  EXPECT_EQ(seven->level, 7);
  ASSERT_TRUE(seven->IsUnlocked());
  EXPECT_TRUE(seven->star2->activeSelf());
  EXPECT_FALSE(seven->star3->activeSelf());
  EXPECT_FALSE(buttons[7]->IsUnlocked());
  EXPECT_TRUE(buttons[7]->unblockLevelObj->activeSelf());
  EXPECT_EQ(buttons[7]->unblockLevelName->text(), "8");

  // A locked level does nothing.
  s().ScrollTo(buttons[7]->unblockLevelObj.get());
  s().Tap(buttons[7]->unblockLevelObj.get());
  s().Settle();
  EXPECT_EQ(s().CurrentMenu(), MenuType::LEVEL_SELECT_MENU);

  s().ScrollTo(seven->levelButton.get());
  s().Tap(seven->levelButton.get());
  ASSERT_TRUE(s().world().RunUntil(
      [] { return InGameManager::Instance() && InGameManager::Instance()->GameStart(); }, 10));
  EXPECT_EQ(InGameManager::Instance()->CurrentLevel(), 7);
  EXPECT_EQ(GamePopTopManager::Instance()->currentLevel, 7);
  s().Settle();
  EXPECT_EQ(s().CurrentMenu(), MenuType::MENU_DEFAULT);
  EXPECT_FALSE(s().Find("HomeScreen")->activeSelf());
  EXPECT_TRUE(s().Find("PlayScreen")->activeSelf());
}

TEST_F(ChapterFlowTest, BackGoesFromLevelsToChaptersAndFromChaptersHome) {
  Start(0);
  s().OpenChapters();
  s().TapCard(0);
  ASSERT_EQ(s().CurrentMenu(), MenuType::LEVEL_SELECT_MENU);
  s().Tap(s().In("LevelSelect", "Back"));
  s().Settle();
  EXPECT_EQ(s().CurrentMenu(), MenuType::CHAPTER_MENU);
  s().TapCard(0);
  s().Back();
  s().Settle();
  EXPECT_EQ(s().CurrentMenu(), MenuType::CHAPTER_MENU);
  s().Tap(s().In("ChapterScreen", "Back"));
  s().Settle();
  EXPECT_EQ(s().CurrentMenu(), MenuType::MENU_DEFAULT);
  EXPECT_TRUE(s().Shown(s().In("HomeScreen", "HomeButtons")));
}

// The level screen shows the chapter of the level pointer, which after level 40 of 45 is the partial
// third chapter; records can also outlive their levels (an index that was longer once). Buttons past
// the level count stay locked and a tap, even with the debug switch on, never asks for a level file
// that is not there.
TEST_F(ChapterFlowTest, ButtonsPastTheLevelCountShowLockedAndNeverLoad) {
  Start(45);
  auto& levels = Progress().gameData.listLevel;
  while (levels.size() < 60) levels.push_back({static_cast<int>(levels.size()), -1});
  for (size_t i = 40; i < 60; ++i) levels[i].stars = 0;
  Progress().UnlockChapter(2);
  Progress().SaveData();
  s().OpenChapters();
  Progress().SetCurrentChapter(2);
  UIManager::Instance()->PushMenu(MenuType::LEVEL_SELECT_MENU);
  s().Settle();
  ASSERT_EQ(s().CurrentMenu(), MenuType::LEVEL_SELECT_MENU);
  auto buttons = s().LevelButtons();
  ASSERT_EQ(buttons.size(), 20u);
  for (LevelItem* b : buttons) EXPECT_EQ(b->IsUnlocked(), b->level <= 45) << b->level;
  LevelItem* fifty = buttons[9];
  ASSERT_EQ(fifty->level, 50);
  EXPECT_TRUE(fifty->unblockLevelObj->activeSelf());
  const int pointer = GamePopTopManager::Instance()->currentLevel;
  Define::DEFINE_DEBUG = true;
  fifty->OnClickBlockButton();
  fifty->OnClickLevelItem();
  Define::DEFINE_DEBUG = false;
  s().Settle();
  EXPECT_EQ(GamePopTopManager::Instance()->currentLevel, pointer);
  EXPECT_EQ(s().CurrentMenu(), MenuType::LEVEL_SELECT_MENU);
}

TEST_F(ChapterFlowTest, TwoQuickTapsOnTheStarPackMakeOneExchange) {
  Start(0);
  SetGems(250);
  const int bought = CurrencyManager::Instance()->GetCurrencyValue(CurrencyType::BuyingStar);
  s().OpenChapters();
  engine::GameObject* pack = s().In("ChapterScreen", "StarPack");
  s().Tap(pack);
  s().world().RunSeconds(0.2);
  s().Tap(pack);
  s().world().RunSeconds(2);
  EXPECT_EQ(GemBalance(), 150);
  EXPECT_EQ(CurrencyManager::Instance()->GetCurrencyValue(CurrencyType::BuyingStar), bought + 50);
  Restart();
  EXPECT_EQ(GemBalance(), 150);
  EXPECT_EQ(CurrencyManager::Instance()->GetCurrencyValue(CurrencyType::BuyingStar), bought + 50);
}

// After a first run the chapter screen greets the chapter that the player's stars opened: its card
// plays the unlock, the list scrolls to it and the highest chapter rises to it, once.
TEST_F(ChapterFlowTest, TheFirstShowingOpensTheNextChapterThatStarsUnlocked) {
  Start(45);
  ASSERT_TRUE(Progress().moveToNextLevel);
  CurrencyManager::Instance()->SetCurrencyValue(CurrencyType::BuyingStar, 35);
  CurrencyManager::Instance()->Save();
  s().Tap(s().In("HomeButtons", "Chapters"));
  s().world().RunFrames(20);
  ChapterObjectController* second = s().Cards()[1];
  EXPECT_TRUE(second->anim->enabled());
  EXPECT_TRUE(second->_lockObj->activeSelf() || second->anim->IsInState("Open"));
  s().Settle(1.5);
  EXPECT_FALSE(Progress().moveToNextLevel);
  EXPECT_EQ(Progress().CurrentLastEpisode(), 1);
  auto* scroll = s().Find("ChapterScreen")->GetComponentInChildren<engine::ScrollRect>();
  EXPECT_GT(scroll->content()->anchoredPosition().y, 100);
  Restart();
  EXPECT_EQ(Progress().CurrentLastEpisode(), 1);
  EXPECT_FALSE(Progress().moveToNextLevel);
}

// Leaving the screen during the pack's wait pauses nothing for later: the exchange is dropped
// uncharged, and the button takes the next tap.
TEST_F(ChapterFlowTest, AStarPackLeftDuringItsWaitChargesNothingAndWorksNextTime) {
  Start(0);
  SetGems(250);
  const int bought = CurrencyManager::Instance()->GetCurrencyValue(CurrencyType::BuyingStar);
  s().OpenChapters();
  s().Tap(s().In("ChapterScreen", "StarPack"));
  s().Back();  // home, before the half second is over
  s().Settle(2);
  EXPECT_EQ(s().CurrentMenu(), MenuType::MENU_DEFAULT);
  EXPECT_EQ(GemBalance(), 250);
  s().OpenChapters();
  s().Settle(2);
  EXPECT_EQ(GemBalance(), 250);  // nothing paid on the second showing either
  s().Tap(s().In("ChapterScreen", "StarPack"));
  s().world().RunSeconds(2);
  EXPECT_EQ(GemBalance(), 150);
  EXPECT_EQ(CurrencyManager::Instance()->GetCurrencyValue(CurrencyType::BuyingStar), bought + 50);
}

}  // namespace

namespace {

using namespace capshot;

class LevelGridTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  std::unique_ptr<test::ChapterScene> scene = std::make_unique<test::ChapterScene>(dir.File("data"));
  test::ChapterScene& s() { return *scene; }
};

TEST_F(LevelGridTest, TheGridScrollsByDragAndCoastsOnAfterTheFingerLifts) {
  s().OpenChapters();
  s().TapCard(0);
  ASSERT_EQ(s().CurrentMenu(), MenuType::LEVEL_SELECT_MENU);
  auto* scroll = s().Find("LevelSelect")->GetComponentInChildren<engine::ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  engine::RectTransform* content = scroll->content();
  const float start = content->anchoredPosition().y;
  engine::Canvas::ForceUpdateCanvases();
  const engine::Rect view = ui::CanvasRect(*scroll->viewport());
  auto* canvas = scroll->gameObject().GetComponentInParent<engine::Canvas>();
  engine::Vec2 at = canvas->CanvasToScreen({view.x + view.width / 2, view.y + view.height / 2});
  auto& input = s().world().input();
  input.PushPointer({engine::RawPointerEvent::Type::Down, 0, at});
  s().world().RunFrames(1);
  for (int i = 0; i < 5; ++i) {
    at.y -= 24;  // up the screen: the content follows the finger up
    input.PushPointer({engine::RawPointerEvent::Type::Move, 0, at});
    s().world().RunFrames(1);
  }
  input.PushPointer({engine::RawPointerEvent::Type::Up, 0, at});
  s().world().RunFrames(1);
  const float released = content->anchoredPosition().y;
  EXPECT_GT(released, start + 50);
  s().world().RunFrames(6);
  EXPECT_GT(content->anchoredPosition().y, released + 5);  // it coasts on without the finger
  s().world().RunSeconds(4);
  EXPECT_EQ(s().CurrentMenu(), MenuType::LEVEL_SELECT_MENU);  // a drag is no tap on a level
}

TEST_F(LevelGridTest, ALevelTappedWhileTheScreenStillComesInLeavesTheStackAllTheSame) {
  s().OpenChapters();
  ChapterObjectController* first = s().Cards()[0];
  s().Tap(&first->gameObject());
  UIManager* stack = UIManager::Instance();
  ASSERT_TRUE(s().world().RunUntil([&] { return s().LevelButtons().size() == 20; }, 5));
  ASSERT_TRUE(stack->IsMenuInTransition());
  s().Tap(s().LevelButtons()[0]->levelButton.get());
  ASSERT_TRUE(s().world().RunUntil(
      [] { return InGameManager::Instance() && InGameManager::Instance()->GameStart(); }, 10));
  s().Settle();
  EXPECT_EQ(s().CurrentMenu(), MenuType::MENU_DEFAULT);
  EXPECT_EQ(InGameManager::Instance()->CurrentLevel(), 1);
}

}  // namespace
