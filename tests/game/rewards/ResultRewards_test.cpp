// The end screen's rewards in the real game: the stars a pass earns fly to the star counter, which
// rolls to the new total, and on every fifth level the gift takes the next button's place and opens
// the unlock slot. Also its screenshot sheet at both aspect ratios.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/looks/CharacterDataController.h"
#include "game/menus/UIManager.h"
#include "game/play/InGameManager.h"
#include "game/play/ResultPanel.h"
#include "game/play/Roulette.h"
#include "game/progress/Constant.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/GamePopTopManager.h"
#include "game/progress/RewardFlyAnimation.h"
#include "game/ui/UiKit.h"
#include "levelcheck/LevelSession.h"
#include "support/ShotAspects.h"

namespace {

using namespace capshot;
using levelcheck::LevelSession;
namespace fs = std::filesystem;

// A plain class rather than a gtest fixture, so one test body can build it, destroy it and build
// another, as the screenshot test does with its two scopes.
class ResultRewards {
 public:
  LevelSession session{CAPSHOT_SOURCE_DIR "/assets/streaming",
                       CAPSHOT_SOURCE_DIR "/assets/config/settings.json"};
  engine::World& world() { return session.world(); }
  InGameManager* manager() { return InGameManager::Instance(); }
  engine::GameObject* Result() { return manager()->endScreen.resultPanel; }
  // Searches the live roots in order and returns the first match, or null when no root holds the
  // name. Hidden objects are found too: the fifth-level test looks up SpinOffer while expecting it
  // to be inactive.
  engine::GameObject* Find(const std::string& name) {
    for (engine::GameObject* r : world().scene().Roots())
      if (engine::GameObject* o = r->IsAlive() ? r->FindDeep(name) : nullptr) return o;
    return nullptr;
  }
  // A null object or one without a Text component reads as an empty string, so a comparison fails
  // with a message instead of crashing.
  static std::string Text(engine::GameObject* o) {
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "";
  }
  // Passes level 1; with `asFifth`, as level 5 (which then plays level 1's file).
  bool Pass(bool asFifth) {
    // The list must be set before the attempt starts. Level 5 is pointed at file 1 while the
    // others keep their own number, so level 4 still gives {4, 4, 3}; the one scripted shot below
    // can then pass both variants.
    if (asFifth) {
      std::vector<StarConfig> configs;
      for (int level = 1; level <= 10; ++level) configs.push_back({level, level == 5 ? 1 : level, 3});
      GamePopTopManager::Instance()->SetStarsConfigList(configs);
    }
    if (!session.Attempt(asFifth ? 5 : 1, {{0, 0.3}}).passed) return false;
    // A pass does not yet mean the panel is up, so the world runs on until it is. A failed attempt
    // and a panel that stays hidden both return false.
    return world().RunUntil([this] { return Result()->activeSelf(); }, 3);
  }
};

TEST(ResultRewardsTest, EarnedStarsFlyToTheStarCounterWhichRollsToTheNewTotal) {
  ResultRewards r;
  ASSERT_TRUE(r.Pass(false));
  engine::GameObject* counter = r.Find("Star_Amount");
  ASSERT_NE(counter, nullptr);
  const int earned = std::min(3, r.manager()->GetCurrentStar());
  ASSERT_GT(earned, 0);
  // The peak is taken over 150 single frames, because one sample could fall before the last icon
  // starts or after the first has landed. Two earned stars must reach exactly 6 icons at once.
  size_t mostInFlight = 0;
  for (int f = 0; f < 150; ++f) {
    r.world().RunFrames(1);
    mostInFlight = std::max(mostInFlight, r.Result()->GetComponentsInChildren<StarFlyAnimation>().size());
  }
  EXPECT_EQ(mostInFlight, static_cast<size_t>(earned * 3));  // three icons a star
  r.world().RunSeconds(3);
  EXPECT_TRUE(r.Result()->GetComponentsInChildren<StarFlyAnimation>().empty());
  EXPECT_TRUE(counter->Find("Pill")->activeInHierarchy());
  EXPECT_EQ(ResultRewards::Text(counter->FindDeep("Amount")),
            std::to_string(GameDataManager::Instance()->TotalStars()));
}

TEST(ResultRewardsTest, OnTheFifthLevelTheGiftTakesNextsPlaceAndOpensTheUnlockSlot) {
  // Constant's switches are static and outlive a scene, so they are reset before the session is
  // built.
  Constant::ResetSwitches();
  ResultRewards r;
  ASSERT_TRUE(r.Pass(true));
  r.world().RunSeconds(2);  // the offer comes once the camera has travelled up
  engine::GameObject* gift = r.manager()->endScreen.btnGift;
  engine::GameObject* next = r.manager()->endScreen.buttonNextLevel;
  ASSERT_TRUE(gift->activeInHierarchy());
  EXPECT_FALSE(next->activeInHierarchy());
  EXPECT_FALSE(r.Find("SpinOffer")->activeInHierarchy());  // one offer: the gift
  CharacterDataController* looks = CharacterDataController::Instance();
  // Faces and colours are counted together because the slot may unlock either kind.
  auto locked = [looks] {
    int n = 0;
    for (const FaceData& f : looks->GetFaces()) n += f.unlock ? 0 : 1;
    for (const ColorData& c : looks->GetColors()) n += c.unlock ? 0 : 1;
    return n;
  };
  const int before = locked();
  // With nothing locked the slot would have nothing to unlock, and the expected count of before -
  // 1 would be -1.
  ASSERT_GT(before, 0);
  gift->GetComponent<engine::Button>()->onClick().Invoke();
  r.world().RunSeconds(0.6);
  engine::GameObject* slot = r.Find("UnlockSlotPopup");
  ASSERT_NE(slot, nullptr);
  ASSERT_TRUE(slot->activeInHierarchy());
  EXPECT_TRUE(slot->GetComponent<Roulette>()->unlockedSomething());
  // The unlock is counted while the popup is still open; the same count after closing shows that
  // Close unlocks nothing further.
  EXPECT_EQ(locked(), before - 1);
  EXPECT_FALSE(gift->activeInHierarchy());
  EXPECT_TRUE(next->activeInHierarchy());
  r.world().RunSeconds(2);
  slot->FindDeep("Close")->GetComponent<engine::Button>()->onClick().Invoke();
  r.world().RunSeconds(0.8);
  EXPECT_FALSE(slot->activeInHierarchy());
  EXPECT_EQ(locked(), before - 1);
}

using Size = capshot::test::ShotAspect;

class ResultScreenshots : public ::testing::TestWithParam<Size> {
 protected:
  void Shot(ResultRewards& r, const std::string& name, engine::GameObject* top) {
    SCOPED_TRACE(name);
    capshot::test::SaveShot(
        r.world(), capshot::test::ShotsDir("capshot-reward-shots") / (name + "_" + GetParam().name + ".png"));
    auto* canvas = top->GetComponentInParent<engine::Canvas>();
    // Canvas coordinates have their origin in the centre: a canvas of 540 by 960 allows x from
    // -270 to 270 and y from -480 to 480, plus half a unit for rounding.
    const engine::Vec2 half = canvas->size() * 0.5f;
    std::vector<std::pair<std::string, engine::Rect>> buttons;
    for (engine::Button* b : top->GetComponentsInChildren<engine::Button>()) {
      const engine::Rect rect = ui::CanvasRect(*b->gameObject().GetComponent<engine::RectTransform>());
      EXPECT_GE(rect.x, -half.x - 0.5f) << b->gameObject().name();
      EXPECT_LE(rect.x + rect.width, half.x + 0.5f) << b->gameObject().name();
      EXPECT_GE(rect.y, -half.y - 0.5f) << b->gameObject().name();
      EXPECT_LE(rect.y + rect.height, half.y + 0.5f) << b->gameObject().name();
      // Comparing with the earlier buttons alone tests every pair once: three buttons give 0 + 1 +
      // 2 comparisons.
      for (const auto& [other, o] : buttons)
        EXPECT_FALSE(ui::Overlaps(rect, o)) << b->gameObject().name() << " over " << other;
      buttons.emplace_back(b->gameObject().name(), rect);
    }
    // Without this, a panel with no buttons would pass all the checks above.
    EXPECT_FALSE(buttons.empty());
  }
};

TEST_P(ResultScreenshots, StarsFlyingTheSpinOfferAndTheGift) {
  {
    ResultRewards r;
    // The size is set before the level is played, so the result panel opens at the aspect being
    // photographed.
    r.world().screen() = {GetParam().width, GetParam().height};
    ASSERT_TRUE(r.Pass(false));
    r.world().RunSeconds(1.5);
    // The spin offer is shown when a video is ready; shown here for the look of it either way.
    r.Find("SpinOffer")->SetActive(true);
    Shot(r, "result_stars_flying", r.Result());
    r.world().RunSeconds(2.5);
    Shot(r, "result_spin_offer", r.Result());
  }
  {
    ResultRewards r;
    r.world().screen() = {GetParam().width, GetParam().height};
    ASSERT_TRUE(r.Pass(true));
    r.world().RunSeconds(3.5);
    Shot(r, "result_gift", r.Result());
  }
}

INSTANTIATE_TEST_SUITE_P(Aspects, ResultScreenshots,
                         ::testing::Values(Size{540, 960, "9x16"}, Size{540, 1170, "9x19.5"}),
                         [](const auto& info) {
                           // gtest allows no dot in a parameter name, so "9x19.5" serves for the
                           // picture files and the height picks the test's name.
                           return std::string(info.param.height == 960 ? "Tall16" : "Tall19");
                         });

}  // namespace
