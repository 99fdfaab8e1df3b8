/*
 * Checks the daily free gems: when they can be collected, what a tap pays, what the button shows
 * while waiting and how the stored time is read. The fixture gives FreeAdsHelper a clock that
 * returns its own `now`, so a test jumps hours by assigning that field and then runs a frame to
 * refresh the label. Sounds and gains are recorded by callbacks put on the button. A restart is
 * played by destroying the button, reopening the preferences and making a new button.
 */
#include "game/ads/FreeAdsButton.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ads/FreeAdsHelper.h"
#include "game/core/OfflineData.h"
#include "game/i18n/Localization.h"
#include "game/progress/CurrencyManager.h"
#include "game/progress/CurrencySettings.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"

namespace capshot {
namespace {

// The stored text "1710000000000" in the last test is this same moment written out, so the two
// must change together.
constexpr std::int64_t kT0 = 1'710'000'000'000;  // Unix ms

class FreeAdsButtonTest : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running, so no test starts without the key or
  // the English texts.
  void SetUp() override {
    ASSERT_TRUE(CurrencySettings::SetPrivateKey("abcdefghij01234567"));
    std::ifstream in(std::string(CAPSHOT_SOURCE_DIR) + "/assets/streaming/Localizations/EN.txt");
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_TRUE(Localization::FillTable(text.str(), "EN"));
    // The lambda reads `now` at each call, so a later assignment moves the clock without setting
    // it again.
    FreeAdsHelper::SetClock([this] { return now; });
  }

  // The shop's button as its builder makes it: a button image with a label under it.
  FreeAdsButton* MakeButton() {
    // The label, image and callbacks are all set before this returns, and no frame runs in
    // between, so the button has them by its first frame.
    engine::GameObject* o = game->scene().CreateObject("FreeGems");
    o->AddComponent<engine::RectTransform>();
    auto* image = o->AddComponent<engine::Image>();
    o->AddComponent<engine::Button>();
    engine::GameObject* labelObject = game->scene().CreateObject("Label", o);
    labelObject->AddComponent<engine::RectTransform>();
    auto* label = labelObject->AddComponent<engine::Text>();
    auto* button = o->AddComponent<FreeAdsButton>();
    button->l_timeWait = label;
    button->i_button = image;
    button->playClickSound = [this] { ++clicks; };
    button->playBackSound = [this] { ++backs; };
    button->showGain = [this](int gems) { gains.push_back(gems); };
    return button;
  }
  int Gems() { return CurrencyManager::Instance()->GetCurrencyValue(CurrencyEnum::Type::Gems); }
  std::string Label(FreeAdsButton* b) { return b->l_timeWait->text(); }
  // Runs the click listeners directly, without pointer events or a frame, so the effects of a tap
  // can be checked on the next line.
  void Tap(FreeAdsButton* b) { b->gameObject().GetComponent<engine::Button>()->onClick().Invoke(); }

  test::GameWorld game;
  std::int64_t now = kT0;
  int clicks = 0;
  int backs = 0;
  std::vector<int> gains;
};

TEST_F(FreeAdsButtonTest, DailyGemsCountDownAcrossARestart) {
  FreeAdsButton* button = MakeButton();
  game->RunFrame(1.0 / 60);
  // Never collected: the first wait is already over.
  EXPECT_TRUE(button->isCollectable());
  EXPECT_EQ(Label(button), "Collect");
  EXPECT_EQ(button->i_button->color(), button->activeColor);

  // The tap pays, reports the gain and stores the time at once. The label and colour follow only
  // with the next frame.
  Tap(button);
  EXPECT_EQ(Gems(), 10);
  EXPECT_EQ(gains, std::vector<int>{10});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(button->isCollectable());
  EXPECT_EQ(OfflineData::GetString(FreeAdsHelper::LAST_TIME_FREE_COIN), std::to_string(kT0));
  game->RunFrame(1.0 / 60);
  EXPECT_EQ(Label(button), "24:00:00");
  EXPECT_EQ(button->i_button->color(), button->inActiveColor);

  Tap(button);  // not collectable: the back sound and nothing else
  EXPECT_EQ(backs, 1);
  EXPECT_EQ(Gems(), 10);

  // Five hours later the program starts again.
  game->scene().Destroy(&button->gameObject());
  game->RunFrame(1.0 / 60);
  game.ReopenPreferences();
  now = kT0 + 5LL * 3600 * 1000;
  // 24 hours less the 5 that passed leaves 19 hours, or 68,400 seconds.
  EXPECT_EQ(FreeAdsHelper::GetWaitingTimeForFreeGem(), 19 * 3600);
  EXPECT_EQ(CurrencyManager::Instance()->LoadData("Gems"), 10);  // the paid gems were saved
  button = MakeButton();
  game->RunFrame(1.0 / 60);
  EXPECT_EQ(Label(button), "19:00:00");
  EXPECT_FALSE(button->isCollectable());

  // 86,399 of the 86,400 seconds are over, so 1 is left. With no hours left the label drops that
  // part: "0:01", not "0:00:01".
  now = kT0 + 86'399'000;  // one second to go
  game->RunFrame(1.0 / 60);
  EXPECT_EQ(Label(button), "0:01");
  EXPECT_FALSE(button->isCollectable());

  now = kT0 + 86'400'000;  // exactly the end of the wait
  game->RunFrame(1.0 / 60);
  EXPECT_EQ(Label(button), "Collect");
  EXPECT_TRUE(button->isCollectable());
  Tap(button);
  // The first tap has already stored the new time, so this one is refused even without a frame
  // between them, and gives the second back sound.
  Tap(button);
  EXPECT_EQ(Gems(), 20);  // paid once
  EXPECT_EQ(gains, (std::vector<int>{10, 10}));
  EXPECT_EQ(backs, 2);
}

TEST_F(FreeAdsButtonTest, StoredTimesThatCannotBeRightAreHandled) {
  // The expected wait is in seconds and is negative when it is long over: a stored time of 0 gives
  // 86,400 - 1,710,000,000 = -1,709,913,600. Digits followed by other text count as unreadable as
  // a whole, not as the number in front. The last stored time lies 100,000,000 s ahead, which
  // would give a wait of years, so the result is held at one day.
  struct Case {
    const char* stored;
    std::int64_t nowMs;
    long long wait;
    bool logsError;
  };
  const Case cases[] = {
      {"", kT0, FreeAdsHelper::waitingTime - kT0 / 1000, false},             // absent: long over
      {"not a number", kT0, FreeAdsHelper::waitingTime - kT0 / 1000, true},  // unreadable counts as 0
      {"1710000000000junk", kT0, FreeAdsHelper::waitingTime - kT0 / 1000, true},
      {"1710000000000", kT0 + 1000, FreeAdsHelper::waitingTime - 1, false},
      {"1810000000000", kT0, FreeAdsHelper::waitingTime, false},  // the clock went back: at most a day
  };
  for (const Case& c : cases) {
    // An empty entry means the key is absent, so it is deleted instead of being stored as empty
    // text.
    if (*c.stored)
      OfflineData::SetString(FreeAdsHelper::LAST_TIME_FREE_COIN, c.stored);
    else
      OfflineData::DeleteKey(FreeAdsHelper::LAST_TIME_FREE_COIN);
    now = c.nowMs;
    // A new capture for each case, so an error logged by one does not count for the next.
    test::LogCapture log;
    EXPECT_EQ(FreeAdsHelper::GetWaitingTimeForFreeGem(), c.wait) << c.stored;
    EXPECT_EQ(log.ErrorCount() > 0, c.logsError) << c.stored;
  }
}

}  // namespace
}  // namespace capshot
