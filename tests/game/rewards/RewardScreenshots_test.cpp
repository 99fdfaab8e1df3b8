// Sheets of the reward screens at 9:16 and 9:19.5, written as PNG files (into $CAPSHOT_SHOTS_DIR, or a
// temporary folder) for a person to look at: the wheel at rest, paying out and after; the unlock slot
// turning and landing; gems flying to the home counter. Each shot's popup holds its buttons on the
// screen without two of them overlapping.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "game/ads/ISMediation.h"
#include "game/looks/CharacterDataController.h"
#include "game/menus/UIManager.h"
#include "game/play/Roulette.h"
#include "game/play/SpinningWheelAnimation.h"
#include "game/progress/FlyerManager.h"
#include "game/screens/ShellScene.h"
#include "support/ShotAspects.h"
#include "support/TempDir.h"

namespace {

using namespace capshot;
namespace fs = std::filesystem;

using Size = capshot::test::ShotAspect;

class RewardShots : public ::testing::TestWithParam<Size> {
 protected:
  test::TempDir dir;
  test::ShellScene s{dir.File("data"), {GetParam().width, GetParam().height, true}};

  // Writes the frame as it is now; `top`'s buttons must lie on the screen and apart (a screen mid-spin
  // shows none).
  void Shot(const std::string& name, engine::GameObject* top, bool withButtons = true) {
    SCOPED_TRACE(name);
    capshot::test::SaveShot(
        s.world(), capshot::test::ShotsDir("capshot-reward-shots") / (name + "_" + GetParam().name + ".png"));
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(top->activeInHierarchy());
    EXPECT_EQ(capshot::test::ExpectButtonsOnScreenApart(top) == 0, !withButtons);
  }
};

class WheelScreenshots : public RewardShots {};
class FlightsScreenshots : public RewardShots {};

TEST_P(WheelScreenshots, TheWheelAndTheSlot) {
  UIManager::Instance()->PushPopUp(MenuType::SPIN_WHEEL_POPUP);
  s.Settle(0.8);
  engine::GameObject* wheelPopup = s.Find("SpinWheelPopup");
  auto* wheel = wheelPopup->GetComponent<SpinningWheelAnimation>();
  Shot("wheel", wheelPopup);
  s.Tap(wheelPopup->FindDeep("Spin"));
  s.Settle(1.0);
  Shot("wheel_spinning", wheelPopup, false);
  ASSERT_TRUE(s.world().RunUntil([wheel] { return wheel->win; }, 30));
  s.Settle(0.3);
  Shot("wheel_win", wheelPopup, false);
  ASSERT_TRUE(s.world().RunUntil([wheel] { return wheel->paidSpins() == 1; }, 5));
  s.Settle(0.9);
  Shot("wheel_gems_flying", wheelPopup);
  s.Settle(3);
  Shot("wheel_paid", wheelPopup);
  s.Tap(wheelPopup->FindDeep("Close"));
  s.Settle(0.8);

  UIManager::Instance()->PushPopUp(MenuType::UNLOCK_SLOT_POPUP);
  s.Settle(0.7);
  engine::GameObject* slotPopup = s.Find("UnlockSlotPopup");
  auto* slot = slotPopup->GetComponent<Roulette>();
  // The close button comes when the reels stop: the turning reels are looked at without a check.
  {
    engine::Canvas::ForceUpdateCanvases();
    auto* renderer = s.world().GetSystem<engine::Renderer>();
    renderer->SetRenderingEnabled(true);
    renderer->DrawNow();
    EXPECT_TRUE(renderer->Capture().SavePng((capshot::test::ShotsDir("capshot-reward-shots") /
                                             ("slot_turning_" + std::string(GetParam().name) + ".png"))
                                                .string()));
    renderer->SetRenderingEnabled(false);
  }
  ASSERT_TRUE(s.world().RunUntil([slot] { return !slot->revealing(); }, 5));
  s.Settle(0.3);
  Shot(slot->isFace ? "slot_face" : "slot_colour", slotPopup);
}

TEST_P(FlightsScreenshots, GemsFlyToTheHomeCounter) {
  ASSERT_TRUE(s.world().RunUntil([] { return ISMediation::Instance()->IsRewardedVideoReady(); }, 5));
  s.Settle(1);
  s.Tap(s.In("HomeButtons", "FreeGems"));
  FlyerManager* flyers = FlyerManager::Instance();
  ASSERT_TRUE(s.world().RunUntil([flyers] { return flyers->FlyingCount() >= 5; }, 3));
  s.Settle(0.45);
  Shot("home_gems_flying", s.In("HomeUI", "HomeButtons"));
}

const auto kAspects = ::testing::Values(Size{540, 960, "9x16"}, Size{540, 1170, "9x19.5"});
std::string AspectName(const ::testing::TestParamInfo<Size>& info) {
  return info.param.height == 960 ? "Tall16" : "Tall19";
}
INSTANTIATE_TEST_SUITE_P(Aspects, WheelScreenshots, kAspects, AspectName);
INSTANTIATE_TEST_SUITE_P(Aspects, FlightsScreenshots, kAspects, AspectName);

}  // namespace
