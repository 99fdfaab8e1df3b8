/*
 * Checks how the gem and star counters turn balances into label text over time. The tests change
 * balances in the currency manager, step a virtual clock and collect what the counters write
 * through their label callbacks. A gem change is noticed by itself or announced on a channel, and
 * the label then counts towards the new value. The star counter has to be told to update, and it
 * adds bought stars to the earned ones.
 */
#include "game/progress/CurrencyCounter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/events/GameChannels.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/CurrencySettings.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"

namespace {

using namespace capshot;
using Type = CurrencyEnum::Type;

const std::string kGem = "<sprite name=\"gem\">";

class CurrencyCounterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The key is set before the balances are loaded, because they are stored under names and
    // values built from it.
    CurrencySettings::SetPrivateKey("abcdefghij01234567");
    Manager().SetupCurrency();
  }
  static CurrencyManager& Manager() { return *CurrencyManager::Instance(); }

  GemAmount* MakeGemCounter() {
    GemAmount* counter = game->scene().CreateObject("Gem_Amount")->AddComponent<GemAmount>();
    // Repeats of the same text are dropped, so the tests can compare the whole list of label
    // changes whatever the number of frames.
    counter->_txtAmount = [this](const std::string& t) {
      if (texts.empty() || texts.back() != t) texts.push_back(t);
    };
    return counter;
  }
  // The label after running `seconds` more of the virtual clock.
  std::string After(double seconds) {
    game->RunSeconds(seconds);
    return texts.empty() ? std::string() : texts.back();
  }

  test::GameWorld game;
  std::vector<std::string> texts;  // every change of the label, in order
};

TEST_F(CurrencyCounterTest, GemCounterShortFormatThenCountsUpInPlainThenShortAgain) {
  Manager().SetValue(Type::Gems, 1500);
  MakeGemCounter();
  // Thousands are cut off, not rounded: 1500 shows as 1K.
  EXPECT_EQ(After(0.05), kGem + "1K");

  Manager().SetValue(Type::Gems, 1600);
  EXPECT_EQ(After(0.4), kGem + "1K");  // the count waits half a second
  // One second after the change the half second of waiting is over and the count is about halfway,
  // so the number lies strictly between the old and the new balance.
  const std::string middle = After(0.6);
  ASSERT_EQ(middle.rfind(kGem, 0), 0u);
  const int shown = std::stoi(middle.substr(kGem.size()));
  EXPECT_GT(shown, 1500);
  EXPECT_LT(shown, 1600);
  EXPECT_EQ(After(0.6), kGem + "1600");  // plain below 10000

  texts.clear();
  Manager().SetValue(Type::Gems, 12500);
  EXPECT_EQ(After(2.0), kGem + "12K");
  // On the way from 1600 to 12500 the label must pass through plain numbers up to 9999 and then
  // switch to the short form at 10K. The two flags prove that both sides of the switch were seen;
  // without them the loop would also pass on a label that jumped straight to 12K.
  bool sawPlainNear = false, sawTenK = false;
  for (const std::string& t : texts) {
    const std::string number = t.substr(kGem.size());
    if (number.back() == 'K') {
      sawTenK |= number == "10K";
      continue;
    }
    EXPECT_LT(std::stoi(number), 10000) << t;
    sawPlainNear |= std::stoi(number) > 9000;
  }
  EXPECT_TRUE(sawPlainNear);
  EXPECT_TRUE(sawTenK);
}

TEST_F(CurrencyCounterTest, QuickPickupsCountToTheFirstThenOnToTheSecond) {
  Manager().SetValue(Type::Gems, 50);
  GemAmount* counter = MakeGemCounter();
  After(0.05);
  Manager().SetCurrencyValue(Type::Gems, 1);
  After(0.8);
  Manager().SetCurrencyValue(Type::Gems, 1);  // within the 1.5 s of the first count
  // The balance is already 52, but currentGem moves only when a count ends. The first count keeps
  // the target it started with, 51, and the second begins after it.
  EXPECT_EQ(counter->currentGem, 50);
  EXPECT_EQ(After(0.75), kGem + "51");  // the first count has ended on 51
  EXPECT_EQ(counter->currentGem, 51);
  EXPECT_EQ(After(0.2), kGem + "51");  // the second waits its half second
  EXPECT_EQ(After(1.5), kGem + "52");
  EXPECT_EQ(texts, (std::vector<std::string>{kGem + "50", kGem + "51", kGem + "52"}));
  EXPECT_FALSE(counter->isUpdateAnimation);
}

TEST_F(CurrencyCounterTest, TheGemChannelStartsACountAtOnce) {
  Manager().SetValue(Type::Gems, 10);
  GemAmount* counter = MakeGemCounter();
  After(0.05);
  BasicEvent& channel = GameChannels::Instance().GemChangeEvent;
  EXPECT_EQ(counter->GemChangeEvent, &channel);
  Manager().SetValue(Type::Gems, 30);
  channel.Raise();
  EXPECT_TRUE(counter->isUpdateAnimation);  // no frame has run yet
  EXPECT_EQ(After(1.6), kGem + "30");
  game->scene().Destroy(&counter->gameObject());
  // The object is gone only after a frame has run, so the channel is raised after that.
  game->RunFrame(1.0 / 60);
  channel.Raise();  // a destroyed counter is off the channel
  EXPECT_EQ(channel.ListenerCount(), 0u);
}

TEST_F(CurrencyCounterTest, ACountStoppedFromOutsideDoesNotFreezeTheCounter) {
  Manager().SetValue(Type::Gems, 100);
  GemAmount* counter = MakeGemCounter();
  After(0.05);
  Manager().SetValue(Type::Gems, 200);
  After(0.7);
  // At 0.7 seconds the count is under way, so this stops it in the middle. The three seconds that
  // follow leave room for a fresh wait and a full count, 1.5 seconds together.
  game->tweens().Kill(&counter->gameObject());
  EXPECT_EQ(After(3.0), kGem + "200");
}

TEST_F(CurrencyCounterTest, ClickLogsAndPlaysTheClickSound) {
  test::LogCapture log;
  GemAmount* counter = MakeGemCounter();
  int clicks = 0;
  counter->playClickSound = [&clicks] { ++clicks; };
  counter->OnClickMe();
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.Contains("Showing the shop now"));
}

// The total is earned plus bought stars: 1450 + 50 gives 1500, shown as 1K, and later 450 + 50
// gives 500, shown in full.
TEST_F(CurrencyCounterTest, StarCounterShowsEarnedPlusBoughtStars) {
  Manager().SetValue(Type::BuyingStar, 0);
  int totalStars = 1450;
  StarsAmount* counter = game->scene().CreateObject("Star_Amount")->AddComponent<StarsAmount>();
  std::vector<std::string> totals, pluses;
  counter->_txtAmount = [&](const std::string& t) { totals.push_back(t); };
  counter->_txtPlus = [&](const std::string& t) { pluses.push_back(t); };
  // Captures the variable by reference, so changing totalStars later in the test changes what the
  // counter reads at its next update.
  counter->totalStars = [&totalStars]() -> std::optional<int> { return totalStars; };
  game->RunFrame(1.0 / 60);
  EXPECT_EQ(counter->text(), "1K");
  EXPECT_EQ(counter->plusText(), "");
  EXPECT_EQ(counter->currentStar, 1450);

  Manager().SetCurrencyValue(Type::BuyingStar, 50);
  counter->UpdateStar();
  counter->UpdateBuyingStar();
  EXPECT_EQ(counter->currentStar, 1500);  // set at once; the label counts
  EXPECT_EQ(counter->currentBuyingStar, 50);
  game->RunSeconds(1.1);
  EXPECT_EQ(counter->text(), "1K");
  EXPECT_EQ(counter->plusText(), "+50");
  totalStars = 450;
  counter->UpdateStar();
  game->RunSeconds(1.1);
  EXPECT_EQ(counter->text(), "500");
  EXPECT_EQ(counter->plusText(), "");  // the total count empties the plus label
}

// Leaves out the source of earned stars and then the labels. Each update must cope with what is
// not set, and without the source the 20 bought stars do not show in the total either.
TEST_F(CurrencyCounterTest, StarCounterWithoutProgressOrLabels) {
  Manager().SetValue(Type::BuyingStar, 20);
  StarsAmount* counter = game->scene().CreateObject("Star_Amount")->AddComponent<StarsAmount>();
  std::vector<std::string> totals;
  counter->_txtAmount = [&](const std::string& t) { totals.push_back(t); };
  game->RunFrame(1.0 / 60);
  EXPECT_TRUE(totals.empty());  // no progress holder: the start shows nothing
  counter->UpdateStar();        // and counts to 0
  game->RunSeconds(1.1);
  EXPECT_EQ(counter->text(), "0");
  counter->UpdateBuyingStar();  // no plus label: nothing
  EXPECT_EQ(counter->currentBuyingStar, 0);
  counter->_txtAmount = nullptr;
  counter->UpdateStar();  // no total label: nothing
  EXPECT_EQ(counter->currentStar, 0);
}

}  // namespace
