// The spin wheel and the unlock slot in the real scene, headless: what a spin pays, when another spin
// comes, what the slot unlocks, and gems that fly to their counter paying once whatever cuts the
// flight short.
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/ISMediation.h"
#include "game/core/OfflineData.h"
#include "game/looks/CharacterDataController.h"
#include "game/menus/UIManager.h"
#include "game/play/Roulette.h"
#include "game/play/SpinningWheelAnimation.h"
#include "game/progress/Constant.h"
#include "game/progress/CurrencyCounter.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/FlyerManager.h"
#include "game/progress/RewardFlyAnimation.h"
#include "game/progress/RewardSpawners.h"
#include "game/screens/ShellScene.h"
#include "support/TempDir.h"

namespace {

using namespace capshot;
using test::ShellScene;
using Order = platform::ScriptedAdMediation::RewardOrder;
using CurrencyType = CurrencyManager::Type;

class RewardsInSceneTest : public ::testing::Test {
 protected:
  void SetUp() override { Constant::ResetSwitches(); }
  test::TempDir dir;
  std::unique_ptr<ShellScene> shell = std::make_unique<ShellScene>(dir.File("data"));
  ShellScene& s() { return *shell; }
  void Restart() {
    shell.reset();
    shell = std::make_unique<ShellScene>(dir.File("data"));
  }
  static int Stored() { return CurrencyManager::Instance()->GetCurrencyValue(CurrencyType::Gems); }
  static void SetGems(int n) { CurrencyManager::Instance()->SetValue(CurrencyType::Gems, n); }
  static std::string Text(engine::GameObject* o) {
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "";
  }

  SpinningWheelAnimation* OpenWheel() {
    UIManager::Instance()->PushPopUp(MenuType::SPIN_WHEEL_POPUP);
    s().Settle(0.6);
    engine::GameObject* popup = s().Find("SpinWheelPopup");
    EXPECT_TRUE(s().Shown(popup));
    return popup ? popup->GetComponent<SpinningWheelAnimation>() : nullptr;
  }
  engine::GameObject* WheelPart(const char* name) { return s().In("SpinWheelPopup", name); }
  // Taps Spin and runs until the payout has come.
  void SpinToPayout(SpinningWheelAnimation* wheel) {
    const int paid = wheel->paidSpins();
    s().Tap(WheelPart("Spin"));
    ASSERT_TRUE(wheel->spin);
    ASSERT_TRUE(s().world().RunUntil([&] { return wheel->paidSpins() > paid; }, 30));
  }
  float WheelAngle(SpinningWheelAnimation* wheel) { return wheel->wheel->transform().localRotationZ(); }

  Roulette* OpenSlot() {
    UIManager::Instance()->PushPopUp(MenuType::UNLOCK_SLOT_POPUP);
    s().Settle(0.6);
    engine::GameObject* popup = s().Find("UnlockSlotPopup");
    EXPECT_TRUE(s().Shown(popup));
    return popup ? popup->GetComponent<Roulette>() : nullptr;
  }
  void CloseSlot() {
    Roulette* slot = s().Find("UnlockSlotPopup")->GetComponent<Roulette>();
    ASSERT_TRUE(s().world().RunUntil([slot] { return !slot->revealing(); }, 5));
    s().Tap(s().In("UnlockSlotPopup", "Close"));
    s().Settle(0.8);
  }
  // Leaves exactly the given colours (by position) locked, and every face unlocked.
  static void LockOnly(std::vector<size_t> colours) {
    CharacterDataController* looks = CharacterDataController::Instance();
    for (FaceData& f : looks->GetFaces()) f.unlock = true;
    for (ColorData& c : looks->GetColors()) c.unlock = true;
    for (size_t i : colours) looks->GetColors()[i].unlock = false;
    looks->SaveData();
  }
};

TEST_F(RewardsInSceneTest, ASpinTurnsSeveralTimesAndPaysTheSegmentUnderThePointerOnce) {
  SetGems(40);
  SpinningWheelAnimation* wheel = OpenWheel();
  ASSERT_NE(wheel, nullptr);
  EXPECT_TRUE(s().Shown(WheelPart("Spin")));
  EXPECT_FALSE(s().Shown(WheelPart("Close")));
  SpinToPayout(wheel);
  const float angle = WheelAngle(wheel);
  EXPECT_GT(angle, 720.0f);  // more than two whole turns
  const auto segment = SpinningWheelAnimation::SegmentAt(angle, wheel->wheelAngle);
  ASSERT_TRUE(segment);
  EXPECT_EQ(wheel->winningGem, segment->gems);
  EXPECT_EQ(Stored(), 40 + segment->gems);
  // The payout's animation event coming again pays nothing more.
  wheel->EndWin();
  EXPECT_EQ(Stored(), 40 + segment->gems);
  EXPECT_TRUE(s().Shown(WheelPart("Close")));
  EXPECT_TRUE(s().Shown(WheelPart("SpinAgain")));
  s().world().RunFrames(3);
  EXPECT_EQ(WheelPart("GemBurst")->GetComponentsInChildren<GemFlyAnimation>().size(),
            static_cast<size_t>(segment->flyingGems));
  // The gems fly to the wheel's own counter, which rolls to the new balance as they land.
  s().Settle(4);
  EXPECT_EQ(Text(WheelPart("Gem_Amount")->Find("Amount")), std::to_string(40 + segment->gems));
  Restart();
  EXPECT_EQ(Stored(), 40 + segment->gems);
}

// Where the wheel stops, whole turns past the pointer's segment: the gems and icons of the segment.
struct Stop {
  float aboveWheelAngle;
  int gems;
  int icons;
};
class WheelStopTest : public RewardsInSceneTest, public ::testing::WithParamInterface<Stop> {};

TEST_P(WheelStopTest, AWheelStoppedWholeTurnsPastASegmentPaysThatSegment) {
  SetGems(0);
  SpinningWheelAnimation* wheel = OpenWheel();
  ASSERT_NE(wheel, nullptr);
  s().Tap(WheelPart("Spin"));
  ASSERT_TRUE(s().world().RunUntil([wheel] { return wheel->spinDown; }, 5));
  // The wheel is about to stop: it is put where the case says and slowed to a stop.
  wheel->wheel->transform().SetLocalRotationZ(wheel->wheelAngle + GetParam().aboveWheelAngle);
  wheel->spinForce = 0;
  ASSERT_TRUE(s().world().RunUntil([wheel] { return wheel->paidSpins() == 1; }, 5));
  EXPECT_EQ(wheel->winningGem, GetParam().gems);
  EXPECT_EQ(Stored(), GetParam().gems);
  EXPECT_EQ(wheel->gemSpawnAnimation->gemWheelAmount, GetParam().icons);
}

INSTANTIATE_TEST_SUITE_P(Stops, WheelStopTest,
                         ::testing::Values(Stop{200, 100, 25}, Stop{3 * 360 + 200, 100, 25},
                                           Stop{5 * 360 + 60, 2, 1}, Stop{2 * 360 + 45, 100, 25},
                                           Stop{4 * 360 + 359, 10, 5}, Stop{-360 + 100, 8, 4},
                                           Stop{-3 * 360 - 10, 10, 5}));

TEST_F(RewardsInSceneTest, ASpinThatStopsOnNoSegmentNeverPaysThePreviousPrize) {
  SetGems(0);
  SpinningWheelAnimation* wheel = OpenWheel();
  SpinToPayout(wheel);
  const int first = Stored();
  ASSERT_GT(first, 0);
  // A second spin (as a re-spin would give) that stops exactly on a boundary of no segment.
  wheel->OnReSpinRV();
  s().Settle(0.3);
  s().Tap(WheelPart("Spin"));
  ASSERT_TRUE(s().world().RunUntil([wheel] { return wheel->spinDown; }, 5));
  wheel->wheel->transform().SetLocalRotationZ(wheel->wheelAngle);
  wheel->spinForce = 0;
  ASSERT_TRUE(s().world().RunUntil([wheel] { return wheel->paidSpins() == 2; }, 5));
  EXPECT_EQ(wheel->winningGem, 0);
  EXPECT_EQ(Stored(), first);
}

TEST_F(RewardsInSceneTest, AnotherSpinComesOnlyAfterTheVideosRewardAndCloseAndEachNeedsItsOwnVideo) {
  s().ads->script.closeAfterSeconds = std::nullopt;  // the test closes each video
  ASSERT_TRUE(s().world().RunUntil([] { return ISMediation::Instance()->IsRewardedVideoReady(); }, 5));
  SpinningWheelAnimation* wheel = OpenWheel();
  SpinToPayout(wheel);
  engine::GameObject* again = WheelPart("SpinAgain");
  ASSERT_TRUE(s().Shown(again));
  ASSERT_TRUE(
      s().world().RunUntil([again] { return again->GetComponent<engine::Button>()->IsInteractable(); }, 5));

  // A video left early grants nothing.
  s().ads->script.rewardOrder = Order::CloseWithoutReward;
  s().Tap(again);
  ASSERT_EQ(s().ads->rewardedShows, 1);
  s().ads->CloseAd();
  s().Settle(1);
  EXPECT_FALSE(s().Shown(WheelPart("Spin")));

  // The reward alone is not enough: the spin comes with the close.
  s().ads->script.rewardOrder = Order::RewardThenClose;
  ASSERT_TRUE(
      s().world().RunUntil([again] { return again->GetComponent<engine::Button>()->IsInteractable(); }, 5));
  s().Tap(again);
  ASSERT_EQ(s().ads->rewardedShows, 2);
  s().ads->ReportRewarded();
  s().Settle(1);
  EXPECT_FALSE(s().Shown(WheelPart("Spin")));
  s().ads->ReportRewardedClosed();
  s().Settle(0.5);
  EXPECT_TRUE(s().Shown(WheelPart("Spin")));
  EXPECT_FALSE(s().Shown(again));

  // After that spin, the marks of the last video count for nothing: no spin without a new one.
  SpinToPayout(wheel);
  EXPECT_EQ(wheel->paidSpins(), 2);
  s().Settle(1);
  EXPECT_FALSE(s().Shown(WheelPart("Spin")));
  s().ads->ReportRewarded();  // an old video's callbacks coming again
  s().ads->ReportRewardedClosed();
  s().Settle(1);
  EXPECT_FALSE(s().Shown(WheelPart("Spin")));
  EXPECT_EQ(s().ads->rewardedShows, 2);
}

TEST_F(RewardsInSceneTest, WithNothingLockedTheSlotUnlocksNothingAndShowsItsTitleAndReels) {
  LockOnly({});
  const std::string before = OfflineData::GetString(CharacterDataController::CHARACTER_SAVE_DATA);
  Roulette* slot = OpenSlot();
  ASSERT_NE(slot, nullptr);
  EXPECT_FALSE(slot->unlockedSomething());
  EXPECT_EQ(Constant::lastUnlockItem, -1);
  EXPECT_FALSE(slot->lb_title->text().empty());
  EXPECT_TRUE(s().Shown(s().In("UnlockSlotPopup", "Reel1")));
  CloseSlot();
  Restart();
  EXPECT_EQ(OfflineData::GetString(CharacterDataController::CHARACTER_SAVE_DATA), before);
  EXPECT_TRUE(CharacterDataController::Instance()->IsUnlockAll());
}

TEST_F(RewardsInSceneTest, EachOpeningStartsFromNothingPickedAndAnUnlockSurvivesARestart) {
  LockOnly({2});
  const int id = CharacterDataController::Instance()->GetColors()[2].itemID;
  Roulette* slot = OpenSlot();
  ASSERT_TRUE(slot->unlockedSomething());
  EXPECT_FALSE(slot->isFace);
  EXPECT_EQ(slot->itemID, id);
  EXPECT_EQ(Constant::lastUnlockItem, id);
  CloseSlot();
  // Nothing is left: the next opening picks nothing, not the colour of the last one.
  slot = OpenSlot();
  EXPECT_FALSE(slot->unlockedSomething());
  EXPECT_EQ(Constant::lastUnlockItem, -1);
  CloseSlot();
  Restart();
  CharacterDataController* looks = CharacterDataController::Instance();
  EXPECT_TRUE(looks->GetColors()[2].unlock);
  EXPECT_TRUE(looks->IsUnlockAll());
}

TEST_F(RewardsInSceneTest, TheSlotOffersTheRatingOnceAnInstallation) {
  LockOnly({0, 1});
  OpenSlot();
  CloseSlot();
  EXPECT_TRUE(OfflineData::GetBool(Roulette::RATE_OFFER));
  Restart();
  EXPECT_TRUE(OfflineData::GetBool(Roulette::RATE_OFFER));
}

// The home screen's free gems fly to its counter; a pause of the application in the middle lands
// them at once. Either way they are paid exactly once, stored and shown, and kept after a restart.
class FreeGemsFlightTest : public RewardsInSceneTest, public ::testing::WithParamInterface<double> {};

TEST_P(FreeGemsFlightTest, AGemFlightInterruptedByAPauseStillPaysExactlyOnce) {
  ASSERT_TRUE(s().world().RunUntil([] { return ISMediation::Instance()->IsRewardedVideoReady(); }, 5));
  s().Settle(2);
  SetGems(50);
  s().Settle(2);
  engine::GameObject* counter = s().In("HomeUI", "Gem_Amount");
  ASSERT_EQ(Text(counter->Find("Amount")), "50");
  s().Tap(s().In("HomeButtons", "FreeGems"));
  FlyerManager* flyers = FlyerManager::Instance();
  ASSERT_TRUE(s().world().RunUntil([flyers] { return flyers->FlyingCount() > 0; }, 3));
  EXPECT_EQ(Stored(), 70);  // stored before anything flies
  EXPECT_GT(counter->GetComponent<GemAmount>()->held(), 0);
  s().world().RunSeconds(GetParam());
  s().world().SendPause(true);
  EXPECT_EQ(flyers->FlyingCount(), 0u);
  EXPECT_EQ(counter->GetComponent<GemAmount>()->held(), 0);
  s().world().SendPause(false);
  s().Settle(3);
  EXPECT_EQ(Stored(), 70);
  EXPECT_EQ(Text(counter->Find("Amount")), "70");
  Restart();
  EXPECT_EQ(Stored(), 70);
}

INSTANTIATE_TEST_SUITE_P(PauseAt, FreeGemsFlightTest, ::testing::Values(0.0, 0.4, 0.9));

}  // namespace
