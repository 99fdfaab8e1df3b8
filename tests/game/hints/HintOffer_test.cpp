// The hint offer as a player meets it: the real game from its home screen, taps on the screen, the
// scripted ad network behind the video.
#include <gtest/gtest.h>

#include "game/play/HintController.h"
#include "game/play/InGameManager.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/GamePopTopManager.h"
#include "game/screens/ShellScene.h"
#include "support/TempDir.h"

namespace {

using namespace capshot;
using platform::ScriptedAdMediation;

class HintOfferTest : public ::testing::Test {
 protected:
  // The folder is declared before the shell because the shell is built from its path. Members are
  // destroyed in reverse order, so the folder outlives the game that uses it.
  test::TempDir dir;
  test::ShellScene shell{dir.path().string()};

  HintController* Hints() { return shell.world().scene().FindObjectOfType<HintController>(); }
  int Gems() { return CurrencyManager::Instance()->GetCurrencyValue(CurrencyManager::Type::Gems); }
  // Level 5 (no tutorial) from the home screen's Play.
  void PlayLevel5() {
    // The level is chosen before the tap, and the wait below ends only once the manager itself
    // reports level 5 as started and no longer loading. While no manager exists yet the condition
    // is simply false.
    GamePopTopManager::Instance()->UpdateCurrentLevel(5);
    shell.Tap(shell.In("HomeButtons", "Play"));
    ASSERT_TRUE(shell.world().RunUntil(
        [] {
          InGameManager* m = InGameManager::Instance();
          return m && m->GameStart() && !m->IsLoading() && m->CurrentLevel() == 5;
        },
        10));
    shell.Settle(1);
    ASSERT_TRUE(shell.Shown(shell.In("GameUI", "Hint")));
  }
  void OpenOffer() {
    shell.Tap(shell.In("GameUI", "Hint"));
    shell.Settle();
    ASSERT_TRUE(shell.Shown(shell.In("GameUI", "HintOffer")));
  }
};

TEST_F(HintOfferTest, GemsBuyTheBottleThenTheTiming) {
  PlayLevel5();
  // The balance is read after the level is up, so the sums below measure the purchases alone.
  const int gems = Gems();
  OpenOffer();
  shell.Tap(shell.In("HintOffer", "BuyWithGems"));
  EXPECT_EQ(Gems(), gems - HintController::kGemPrice);
  EXPECT_FALSE(shell.Shown(shell.In("GameUI", "HintOffer")));
  EXPECT_TRUE(Hints()->ring->activeInHierarchy());
  EXPECT_FALSE(Hints()->timingPlate->activeInHierarchy());
  // The first purchase closed the offer, so the second stage needs it opened again.
  OpenOffer();
  shell.Tap(shell.In("HintOffer", "BuyWithGems"));
  EXPECT_EQ(Gems(), gems - 2 * HintController::kGemPrice);
  EXPECT_TRUE(Hints()->timingPlate->activeInHierarchy());
  EXPECT_FALSE(shell.Shown(shell.In("GameUI", "Hint")));  // nothing more to sell this attempt
}

TEST_F(HintOfferTest, AVideoPaysForAHintOnlyOnceItHasPaidAndClosed) {
  PlayLevel5();
  const int gems = Gems();
  // The script is set before the tap that starts the video, since it decides how that video ends.
  shell.ads->script.rewardOrder = ScriptedAdMediation::RewardOrder::CloseWithoutReward;
  OpenOffer();
  shell.Tap(shell.In("HintOffer", "BuyWithVideo"));
  shell.Settle(1);
  EXPECT_EQ(Hints()->detail(), HintController::Detail::None);  // left early: no hint

  // Here the reward comes after the video has closed, and the hint must still be given, without
  // costing gems.
  shell.ads->script.rewardOrder = ScriptedAdMediation::RewardOrder::CloseThenReward;
  shell.Settle(1);
  OpenOffer();
  shell.Tap(shell.In("HintOffer", "BuyWithVideo"));
  shell.Settle(1);
  EXPECT_EQ(Hints()->detail(), HintController::Detail::Bottles);
  EXPECT_TRUE(Hints()->ring->activeInHierarchy());
  EXPECT_EQ(Gems(), gems);
}

TEST_F(HintOfferTest, WithTooFewGemsAndNoVideoTheOfferSellsNothing) {
  PlayLevel5();
  // One gem below the price is the nearest balance that must still be refused.
  CurrencyManager::Instance()->SetValue(CurrencyManager::Type::Gems, HintController::kGemPrice - 1);
  shell.ads->SetRewardedAvailable(false);
  shell.Settle();
  OpenOffer();
  EXPECT_FALSE(Hints()->videoButton->interactable());
  // Both ways to pay are tapped although neither can work. The unchanged detail and balance show
  // that the taps had no effect.
  shell.Tap(shell.In("HintOffer", "BuyWithGems"));
  shell.Tap(shell.In("HintOffer", "BuyWithVideo"));
  EXPECT_EQ(Hints()->detail(), HintController::Detail::None);
  EXPECT_EQ(Gems(), HintController::kGemPrice - 1);
  shell.Tap(shell.In("HintOffer", "Close"));
  EXPECT_FALSE(shell.Shown(shell.In("GameUI", "HintOffer")));
}

}  // namespace
