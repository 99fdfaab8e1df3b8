// The star pack, on the chapter screen's foot and on the store's shop tab: one button, one exchange.
// Two quick taps pay once; the bought stars burst from the middle of the screen and fly to that
// screen's star counter, which rolls to the new total; nothing more is paid when they land, and the
// balances are the same after a restart.
#include <gtest/gtest.h>

#include <memory>

#include "game/play/BuyStartButton.h"
#include "game/progress/GameDataManager.h"
#include "game/progress/RewardFlyAnimation.h"
#include "game/store/StoreScene.h"
#include "game/ui/CustomizeButton.h"
#include "support/TempDir.h"

namespace {

using namespace capshot;
using namespace capshot::test;
using Type = CurrencyEnum::Type;

struct PackScreen {
  const char* name;
  const char* root;        // the screen's root object
  const char* homeButton;  // the home button that opens it
};

int BoughtStars() { return CurrencyManager::Instance()->GetCurrencyValue(Type::BuyingStar); }

class StarPackTest : public ::testing::TestWithParam<PackScreen> {
 protected:
  TempDir dir;
  std::unique_ptr<ShellScene> scene = std::make_unique<ShellScene>(dir.File("data"));
  ShellScene& s() { return *scene; }

  void Open() {
    s().Tap(s().In("HomeButtons", GetParam().homeButton));
    s().Settle(1.5);
    if (std::string(GetParam().root) == "BottleStore") {
      ASSERT_TRUE(Store() && Store()->IsReady());
      ASSERT_EQ(Store()->tabPos(), BottleStoreManager::TabPos::Store);
    }
  }
  engine::GameObject* Part(const char* name) { return s().In(GetParam().root, name); }
  std::vector<StarFlyAnimation*> Flights() {
    return s().world().scene().FindObjectsOfType<StarFlyAnimation>();
  }
};

TEST_P(StarPackTest, TwoQuickTapsPayOnceAndTwentyStarsFlyToTheScreensStarCounter) {
  SetGems(250);
  const int bought = BoughtStars();
  const int earned = GameDataManager::Instance()->TotalStars();
  Open();
  engine::GameObject* pack = Part("StarPack");
  ASSERT_NE(pack, nullptr);
  ASSERT_NE(pack->GetComponent<BuyStartButton>(), nullptr);  // the one star-pack button
  EXPECT_TRUE(pack->GetComponent<CustomizeButton>()->enabledShown());
  engine::GameObject* counter = Part("Star_Amount");
  ASSERT_NE(counter, nullptr);
  ASSERT_TRUE(s().Shown(counter));

  s().Tap(pack);
  s().world().RunSeconds(0.2);
  s().Tap(pack);  // during the exchange's wait: ignored
  ASSERT_TRUE(s().world().RunUntil([] { return Gems() != 250; }, 2));
  EXPECT_EQ(Gems(), 150);
  EXPECT_EQ(BoughtStars(), bought + 50);
  s().world().RunFrames(2);
  const std::vector<StarFlyAnimation*> flights = Flights();
  EXPECT_EQ(flights.size(), 20u);
  for (StarFlyAnimation* f : flights) {
    EXPECT_EQ(f->_toPosition.xy(), counter->transform().position().xy());
    EXPECT_NE(f->starBar, nullptr);
  }

  // They land; the counter shows the new total, and nothing more is paid.
  s().Settle(4);
  EXPECT_TRUE(Flights().empty());
  EXPECT_EQ(counter->GetComponent<StarsAmount>()->text(), std::to_string(earned + bought + 50));
  EXPECT_EQ(Gems(), 150);
  EXPECT_EQ(BoughtStars(), bought + 50);

  scene.reset();
  scene = std::make_unique<ShellScene>(dir.File("data"));
  EXPECT_EQ(Gems(), 150);
  EXPECT_EQ(BoughtStars(), bought + 50);
}

TEST_P(StarPackTest, TooFewGemsBuyNothingAndFlyNothing) {
  SetGems(99);
  const int bought = BoughtStars();
  Open();
  // It shows that the gems do not cover it, and a tap does nothing.
  EXPECT_FALSE(Part("StarPack")->GetComponent<CustomizeButton>()->enabledShown());
  s().Tap(Part("StarPack"));
  s().world().RunSeconds(1.5);
  EXPECT_EQ(Gems(), 99);
  EXPECT_EQ(BoughtStars(), bought);
  EXPECT_TRUE(Flights().empty());
}

INSTANTIATE_TEST_SUITE_P(Screens, StarPackTest,
                         ::testing::Values(PackScreen{"Chapters", "ChapterScreen", "Chapters"},
                                           PackScreen{"StoreShop", "BottleStore", "Store"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
