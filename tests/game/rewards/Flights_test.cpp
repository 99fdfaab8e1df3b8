// Reward flights: coin flyers share a payout out and always deliver all of it, exactly once; gem and
// star icons land or go on time; a counter holds back what is still flying.
#include <gtest/gtest.h>

#include <numeric>

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "game/progress/CurrencyCounter.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/CurrencySettings.h"
#include "game/progress/FlyerManager.h"
#include "game/progress/RewardFlyAnimation.h"
#include "game/progress/RewardSpawners.h"
#include "game/screens/RewardScreens.h"
#include "game/ui/UiKit.h"
#include "support/GameWorld.h"

namespace {

using namespace capshot;
using Type = CurrencyEnum::Type;

// Sets up a canvas with a flyer layer and a gem counter over a stored balance of 100 gems, so the
// expected totals are 100 plus what a test pays.
class FlightsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CurrencySettings::SetPrivateKey("abcdefghij01234567");
    CurrencyManager::Instance()->SetupCurrency();
    CurrencyManager::Instance()->SetValue(Type::Gems, 100);
    // The templates must be registered before the flyer template is fetched from the world below.
    RewardScreens::RegisterFlightTemplates(world());
    engine::Scene& scene = world().scene();
    canvas = scene.CreateObject("Canvas")->AddComponent<engine::Canvas>();
    engine::RectTransform* layer = ui::Fill(&canvas->gameObject(), "Layer");
    flyers = layer->gameObject().AddComponent<FlyerManager>();
    flyers->canvasRect = layer;
    flyers->flyerTemplate = world().templates().Get(RewardScreens::kCoinFlyer);
    counter = ui::Element(&canvas->gameObject(), "Gem_Amount", {{280, 96}, {400, 880}})
                  ->gameObject()
                  .AddComponent<GemAmount>();
    // The counter puts a sprite tag in front of its number; cutting off that length leaves the
    // bare amount in `shown`.
    counter->_txtAmount = [this](const std::string& t) {
      shown = t.substr(std::string(GemAmount::kGemSprite).size());
    };
    world().RunFrames(2);
  }
  engine::World& world() { return game.world(); }
  // Pays `amount` the way the game does: held on the counter, stored, then flown.
  void Pay(unsigned amount, int flyerCount = 5) {
    flyers->totalFlyer = flyerCount;
    // The hold comes before the balance changes, so the counter does not show gems that are still
    // to fly in. SetCurrencyValue adds to the balance, unlike the SetValue used in SetUp: paying
    // 30 onto 100 gives 130.
    counter->Hold(static_cast<int>(amount));
    CurrencyManager::Instance()->SetCurrencyValue(Type::Gems, static_cast<int>(amount));
    flyers->SpawnAt({0.5f, 0.3f}, amount, &counter->gameObject());
  }
  int Stored() { return CurrencyManager::Instance()->GetCurrencyValue(Type::Gems); }

  test::GameWorld game;
  engine::Canvas* canvas = nullptr;
  FlyerManager* flyers = nullptr;
  GemAmount* counter = nullptr;
  std::string shown;
};

// One payout and the loads expected from it, in the order in which the flyers are given out.
struct Split {
  unsigned total;
  int flyers;
  std::vector<unsigned> shares;
};

class FlyerSplit : public FlightsTest, public ::testing::WithParamInterface<Split> {};

TEST_P(FlyerSplit, EveryFlyerCarriesItsShareAndTheLastTheRest) {
  const Split split = GetParam();
  flyers->totalFlyer = split.flyers;
  std::vector<unsigned> carried;
  std::vector<AutoFlyItem*> seen;
  // Each flyer as it is given out: its load is what it reports on arrival.
  world().RunFrames(1);
  Pay(split.total, split.flyers);
  // Flyers leave over several frames, so the layer is searched on each of twenty. `seen` makes
  // sure that a flyer still in the air is not noted twice.
  for (int f = 0; f < 20; ++f) {
    for (engine::GameObject* child : flyers->gameObject().children())
      if (auto* item = child->GetComponent<AutoFlyItem>(); item && item->flying())
        if (std::find(seen.begin(), seen.end(), item) == seen.end()) {
          seen.push_back(item);
          carried.push_back(item->cash);
        }
    world().RunFrames(1);
  }
  EXPECT_EQ(carried, split.shares);
  world().RunSeconds(3);
  EXPECT_EQ(counter->held(), 0);
  EXPECT_EQ(shown, std::to_string(100 + split.total));
  EXPECT_EQ(Stored(), static_cast<int>(100 + split.total));
}

// The share is the whole-number quotient and the last flyer takes the remainder: 12 over 5 gives 2
// four times and then 12 - 8 = 4. With 3 over 5 the quotient is 0, so four flyers go out empty and
// the last carries everything.
INSTANTIATE_TEST_SUITE_P(Shares, FlyerSplit,
                         ::testing::Values(Split{12, 5, {2, 2, 2, 2, 4}}, Split{20, 5, {4, 4, 4, 4, 4}},
                                           Split{3, 5, {0, 0, 0, 0, 3}}, Split{7, 1, {7}},
                                           // No flyer at all: the whole amount lands at once.
                                           Split{9, 0, {}}));

TEST_F(FlightsTest, ZeroFlyersPaysTheWholeAmountAtOnce) {
  Pay(30, 0);
  EXPECT_EQ(counter->held(), 0);
  EXPECT_EQ(flyers->FlyingCount(), 0u);
  // The hold is released at once, but the displayed number is given 1.2 seconds to reach the new
  // balance.
  world().RunSeconds(1.2);
  EXPECT_EQ(shown, "130");
}

TEST_F(FlightsTest, OverlappingPayoutsGrowThePoolAndAllArrive) {
  // Three payouts of five flyers each at once: more than the eight flyers the pool starts with.
  Pay(10);
  Pay(20);
  Pay(30);
  world().RunFrames(8);
  EXPECT_EQ(flyers->FlyingCount(), 15u);
  EXPECT_EQ(flyers->IdleCount(), 0u);
  world().RunSeconds(3);
  EXPECT_EQ(flyers->FlyingCount(), 0u);
  // The flyers added for the rush stay in the pool afterwards: all fifteen are idle, not just the
  // first eight.
  EXPECT_EQ(flyers->IdleCount(), 15u);
  EXPECT_EQ(counter->held(), 0);
  EXPECT_EQ(shown, "160");
  EXPECT_EQ(Stored(), 160);
}

TEST_F(FlightsTest, AFlightStoppedByANewOneReportsWhatItCarriedFirst) {
  AutoFlyItem* item = flyers->gameObject().children().empty()
                          ? nullptr
                          : flyers->gameObject().children().front()->GetComponent<AutoFlyItem>();
  ASSERT_NE(item, nullptr);
  std::vector<std::string> journal;
  // Builds an arrival callback that writes its name and the delivered amount, so the journal shows
  // both the order and any double report.
  auto note = [&journal](const char* name) {
    return [&journal, name](unsigned cash, AutoFlyItem*) { journal.push_back(name + std::to_string(cash)); };
  };
  item->gameObject().SetActive(true);
  item->Fly({0, 0}, {300, 800}, 7, note("first "));
  world().RunSeconds(0.3);
  // The first flight is still under way after 0.3 seconds. Starting a new one must deliver its 7
  // before this call returns, or that part of a payout would be lost.
  item->Fly({0, 0}, {300, 800}, 9, note("second "));
  EXPECT_EQ(journal, (std::vector<std::string>{"first 7"}));
  world().RunSeconds(1.5);
  EXPECT_EQ(journal, (std::vector<std::string>{"first 7", "second 9"}));
  EXPECT_NEAR(item->transform().position().x, 300, 0.01f);
  EXPECT_NEAR(item->transform().position().y, 800, 0.01f);
}

TEST_F(FlightsTest, APauseMidFlightLandsEveryShareOnceAndNothingMoreAfter) {
  Pay(23);
  world().RunFrames(2);  // two flyers out, three not yet handed out
  ASSERT_GT(flyers->Unspawned(), 0u);
  // Pausing settles everything at once, both the shares in the air and those not yet handed to a
  // flyer.
  world().SendPause(true);
  EXPECT_EQ(counter->held(), 0);
  EXPECT_EQ(flyers->Unspawned(), 0u);
  EXPECT_EQ(flyers->FlyingCount(), 0u);
  world().SendPause(false);
  world().RunSeconds(3);
  // A share landing again after the pause would release more than was held, so the counter is
  // checked a second time.
  EXPECT_EQ(counter->held(), 0);
  EXPECT_EQ(shown, "123");
  EXPECT_EQ(Stored(), 123);
}

TEST_F(FlightsTest, AStarWithNoTargetGoesAtTheEndOfItsScatter) {
  engine::GameObject* star = world().Instantiate(RewardScreens::kStarFly, &canvas->gameObject());
  auto* fly = star->GetComponent<StarFlyAnimation>();
  // The reference turns false when the star is destroyed, so the test can ask about it without
  // touching a dead object.
  engine::Ref<engine::GameObject> ref(star);
  world().RunFrames(2);
  ASSERT_TRUE(fly->bloom);
  // Copied while the star still exists, because the last check comes after it is gone.
  const float scatter = fly->bloomTime;  // drawn from 0.75 to 1.25 s; a step or two has run
  EXPECT_GE(scatter, 0.75f - 0.05f);
  EXPECT_LE(scatter, 1.25f);
  EXPECT_GE(fly->scale, 0.625f);
  EXPECT_LE(fly->scale, 0.825f);
  // Stops 0.1 seconds before the scatter ends; the next 0.2 seconds carry it past the end.
  world().RunSeconds(scatter - 0.1);
  EXPECT_TRUE(ref);
  world().RunSeconds(0.2);
  EXPECT_FALSE(ref);
}

TEST_F(FlightsTest, AGemThatHasNotArrivedInTwoSecondsGoesAndLandsWhatItCarries) {
  counter->Hold(5);
  engine::GameObject* gem = world().Instantiate(RewardScreens::kGemFly, &canvas->gameObject());
  auto* fly = gem->GetComponent<GemFlyAnimation>();
  fly->cash = 5;
  fly->counter = counter;
  fly->_toPosition = {0, 50000, 0};  // far above: never reached in time
  engine::Ref<engine::GameObject> ref(gem);
  // Checks either side of the two-second limit: at 1.9 seconds the gem still exists and holds its
  // 5, at 2.1 it is gone and the hold is released.
  world().RunSeconds(1.9);
  EXPECT_TRUE(ref);
  EXPECT_EQ(counter->held(), 5);
  world().RunSeconds(0.2);
  EXPECT_FALSE(ref);
  EXPECT_EQ(counter->held(), 0);
}

TEST_F(FlightsTest, AGemBurstSharesItsGemsOverItsIconsAndLandsThemOnce) {
  auto* burst = ui::Element(&canvas->gameObject(), "Burst", {{10, 10}, {0, -300}})
                    ->gameObject()
                    .AddComponent<GemSpawnAnimation>();
  burst->gemFly = RewardScreens::Templates(world(), RewardScreens::kGemFly, 25);
  burst->_gemObj = &counter->gameObject();
  counter->Hold(100);
  CurrencyManager::Instance()->SetCurrencyValue(Type::Gems, 100);
  burst->cash = 100;
  burst->gemWheelAmount = 25;
  burst->gemWheelSpawn = true;
  world().RunFrames(2);
  std::vector<GemFlyAnimation*> icons = burst->gameObject().GetComponentsInChildren<GemFlyAnimation>();
  ASSERT_EQ(icons.size(), 25u);
  // The loads are added up over all icons, since what matters is that 25 icons carry exactly 100
  // together.
  EXPECT_EQ(
      std::accumulate(icons.begin(), icons.end(), 0, [](int n, GemFlyAnimation* g) { return n + g->cash; }),
      100);
  // The icons land on the pause. The check after three more seconds shows that none of them lands
  // again.
  world().SendPause(true);  // the icons land what they carry at once
  world().SendPause(false);
  EXPECT_EQ(counter->held(), 0);
  world().RunSeconds(3);
  EXPECT_EQ(counter->held(), 0);
  EXPECT_EQ(shown, "200");
  EXPECT_TRUE(burst->gameObject().GetComponentsInChildren<GemFlyAnimation>().empty());
}

TEST_F(FlightsTest, ABurstOfNoIconLandsItsGemsAtOnce) {
  auto* burst = ui::Element(&canvas->gameObject(), "Burst", {{10, 10}, {0, -300}})
                    ->gameObject()
                    .AddComponent<GemSpawnAnimation>();
  // The counter is set but gemFly is not, so no icon can be made and the burst itself has to
  // release the 8 held gems.
  burst->_gemObj = &counter->gameObject();
  counter->Hold(8);
  burst->cash = 8;
  burst->gemWheelAmount = 4;  // asks for four icons but holds no template
  burst->gemWheelSpawn = true;
  world().RunFrames(2);
  EXPECT_EQ(counter->held(), 0);
}

}  // namespace
