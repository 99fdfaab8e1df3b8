/*
 * Plays levels through a checker session and tests what the hint controller shows, sells and
 * refuses. The fixture holds one session; Live puts a level into an untouched state, after which
 * tests buy hints directly from the controller and read the ring, the timing plate and the button.
 * The longest test turns what is shown back into a plan and replays it as a fresh attempt. A
 * derived fixture runs the same session on a copied asset folder with altered plan files, and a
 * last one saves pictures. Gems live in a shared currency manager, so tests that depend on the
 * balance set it first.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/i18n/Localization.h"
#include "game/i18n/TextIds.h"
#include "game/levels/LevelHint.h"
#include "game/levels/LoadLevelManager.h"
#include "game/objects/ForceController.h"
#include "game/play/HintController.h"
#include "game/play/InGameManager.h"
#include "game/progress/CurrencyManager.h"
#include "levelcheck/LevelSession.h"
#include "support/LogCapture.h"
#include "support/ShotAspects.h"
#include "support/TempDir.h"

namespace {

using namespace capshot;
using levelcheck::LevelSession;
namespace fs = std::filesystem;

const char* const kShipped = CAPSHOT_SOURCE_DIR "/assets/streaming";
const char* const kSettings = CAPSHOT_SOURCE_DIR "/assets/config/settings.json";

int Gems() { return CurrencyManager::Instance()->GetCurrencyValue(CurrencyManager::Type::Gems); }
void SetGems(int gems) {
  CurrencyManager::Instance()->SetValue(CurrencyManager::Type::Gems, gems);
  CurrencyManager::Instance()->Save();
}

class HintsTest : public ::testing::Test {
 protected:
  // The default is the shipped folder; a derived fixture passes its own, which has to be complete
  // by then because the session is built from it here.
  explicit HintsTest(std::string assets = kShipped) : session(assets, kSettings) {}
  HintController* Hints() { return session.world().scene().FindObjectOfType<HintController>(); }
  InGameManager* Manager() { return InGameManager::Instance(); }
  // Level `number` live and untouched, its tutorial (if any) put away.
  void Live(int number) {
    session.Attempt(number, levelcheck::Schedule{}, false, 0.5);
    Manager()->HideTutorials();
    session.world().RunFrames(2);
  }
  // Finds a bottle by its address. The index is what a plan tap stores for its bottle, and -1
  // means that the bottle is not in the manager's list.
  int IndexOf(const ForceController* bottle) {
    const auto& bottles = Manager()->listForce();
    for (size_t i = 0; i < bottles.size(); ++i)
      if (bottles[i].get() == bottle) return static_cast<int>(i);
    return -1;
  }

  LevelSession session;
};

// Every shipped level: the hints, bought twice (the bottles, then the timing), are read off the screen
// tap by tap while each hinted bottle is touched; the plan they spell out, played with a person's
// timing from the level's start, passes it.
TEST_F(HintsTest, FollowingEveryHintOfEveryShippedLevelPassesIt) {
  const int levels = LoadLevelManager::Instance()->GetCountLevel();
  ASSERT_GT(levels, 0);
  for (int level = 1; level <= levels; ++level) {
    SCOPED_TRACE("level " + std::to_string(level));
    // The balance is refilled for each level, so the two purchases per level never run short
    // however many levels there are.
    SetGems(1000);
    Live(level);
    HintController* hints = Hints();
    ASSERT_NE(hints, nullptr);
    ASSERT_TRUE(hints->hint().has_value());
    ASSERT_TRUE(hints->CanOffer());
    const int stars = Manager()->GetCurrentStar();
    ASSERT_EQ(hints->BuyWithGems(), HintController::Bought::Shown);
    ASSERT_EQ(hints->BuyWithGems(), HintController::Bought::Shown);
    EXPECT_EQ(Gems(), 1000 - 2 * HintController::kGemPrice);
    EXPECT_EQ(Manager()->GetCurrentStar(), stars);  // a hint only shows
    session.world().RunFrames(1);

    // The bottle index comes from the bottle the controller points at, not from the stored plan.
    // Delay and anchor are taken from the stored tap, after the text on screen has been compared
    // with it. A ring on the wrong bottle would therefore spoil the replay.
    Plan shown;
    const size_t taps = hints->hint()->plan.size();
    for (size_t k = 0; k < taps; ++k) {
      SCOPED_TRACE("tap " + std::to_string(k));
      ASSERT_EQ(hints->NextTap(), k);
      ForceController* bottle = hints->NextBottle();
      ASSERT_NE(bottle, nullptr);
      ASSERT_TRUE(hints->ring->activeInHierarchy());
      const engine::Vec3 ring = hints->ring->transform().position();
      const engine::Rect body = bottle->gameObject().GetComponent<engine::SpriteRenderer>()->bounds();
      EXPECT_TRUE(body.Contains({ring.x, ring.y})) << "the ring is off its bottle";
      ASSERT_TRUE(hints->timingPlate->activeInHierarchy());
      const PlanTap& stored = hints->hint()->plan[k];
      EXPECT_EQ(hints->timingText->text(), HintController::TimingText(stored));
      shown.push_back({IndexOf(bottle), stored.delay, stored.anchor});
      // The count is taken before the touch, and the wait ends when it has risen. The next hint is
      // thus read only after this shot was made; the extra frame gives the controller an update in
      // between.
      const int made = Manager()->Attempt().shotsMade();
      bottle->OnTouchMe();
      session.world().RunUntil([&] { return Manager()->Attempt().shotsMade() > made; }, 3);
      session.world().RunFrames(1);
    }
    // Touched without the timing, a level may end before its last bottle; otherwise the plan is done.
    EXPECT_TRUE(!hints->NextTap() || Manager()->Attempt().IsShowEndGame());

    // The loop above touched bottles without regard to the delays, so its outcome proves nothing
    // about the plan. This new attempt of the same level, with the timings kept, is the one that
    // has to pass.
    levelcheck::AttemptOptions onTime;
    const levelcheck::AttemptResult followed = session.Attempt(level, shown, onTime);
    EXPECT_TRUE(followed.passed) << FormatPlan(shown);
  }
}

TEST_F(HintsTest, ANewAttemptStartsWithoutHintsAndTooFewGemsBuyNothing) {
  Live(5);
  HintController* hints = Hints();
  // One gem too few is the boundary case: the purchase is refused, the balance stays and no detail
  // is unlocked.
  SetGems(HintController::kGemPrice - 1);
  EXPECT_EQ(hints->BuyWithGems(), HintController::Bought::NotEnoughGems);
  EXPECT_EQ(Gems(), HintController::kGemPrice - 1);
  EXPECT_EQ(hints->detail(), HintController::Detail::None);
  EXPECT_FALSE(hints->ring->activeSelf());

  SetGems(100);
  ASSERT_EQ(hints->BuyWithGems(), HintController::Bought::Shown);
  session.world().RunFrames(1);
  EXPECT_TRUE(hints->ring->activeSelf());
  // After the first of the two stages the button stays, while the timing plate waits for the
  // second purchase.
  EXPECT_TRUE(hints->button->activeSelf());  // the timing is still to buy
  EXPECT_FALSE(hints->timingPlate->activeSelf());
  Live(5);  // a replay
  EXPECT_EQ(hints->detail(), HintController::Detail::None);
  EXPECT_FALSE(hints->ring->activeSelf());
  // Only one price is gone: the replay dropped the hint, and neither refunded it nor charged
  // again.
  EXPECT_EQ(Gems(), 100 - HintController::kGemPrice);
}

TEST_F(HintsTest, NoHintIsOfferedOnceTheResultShows) {
  Live(5);
  // The plan is copied, so the attempt below does not read it from a controller that is itself
  // being restarted.
  const Plan plan = Hints()->hint()->plan;
  session.Attempt(5, plan, levelcheck::AttemptOptions{});
  session.world().RunSeconds(1);
  EXPECT_FALSE(Hints()->CanOffer());
  EXPECT_EQ(Hints()->BuyWithGems(), HintController::Bought::NothingToShow);
  EXPECT_FALSE(Hints()->button->activeSelf());
}

// A copy of the shipped levels whose level 2 has a damaged proof and level 3 none.
std::string DamagedProofs(const fs::path& root) {
  const fs::path folder = root / "streaming";
  fs::copy(kShipped, folder, fs::copy_options::recursive);
  // In the source tree the art folder lies beside the streaming folder. The link gives the copy
  // the same neighbour without copying the pictures.
  fs::create_directory_symlink(fs::path(CAPSHOT_SOURCE_DIR) / "assets/art", root / "art");
  // Truncating replaces the copied plan entirely, so nothing of the valid proof is left behind the
  // damaged text.
  std::ofstream(folder / HintFileName(2), std::ios::trunc) << "0@0.6\nflight 7 1,2\n";
  fs::remove(folder / HintFileName(3));
  return folder.string();
}

class DamagedHintsTest : public HintsTest {
 protected:
  // Static, because the base class is constructed before the members of this class. An ordinary
  // member would not exist yet when its path is handed to the base constructor.
  static inline capshot::test::TempDir dir;
  DamagedHintsTest() : HintsTest(DamagedProofs(dir.path())) {}
};

TEST_F(DamagedHintsTest, ADamagedOrMissingProofIsLoggedAndOffersNoHint) {
  // The capture starts before the levels load, as the error is reported while a level's proof is
  // being read.
  capshot::test::LogCapture log;
  for (int level : {2, 3}) {
    Live(level);
    EXPECT_FALSE(Hints()->hint().has_value()) << level;
    EXPECT_FALSE(Hints()->CanOffer()) << level;
    EXPECT_FALSE(Hints()->button->activeSelf()) << level;
  }
  EXPECT_TRUE(log.ContainsError("level2.plan"));
  Live(4);  // the next level's proof still reads
  EXPECT_TRUE(Hints()->CanOffer());
}

TEST_F(HintsTest, TheTimingSaysWhatToWaitForAndHowLong) {
  // The first number of each tap is its bottle index, which does not appear in the text. 1.25 is
  // exactly halfway in binary and shows as 1.2, as rounding half to even gives; 2.0 keeps its
  // decimal.
  const struct {
    PlanTap tap;
    const char* text;
  } cases[] = {{{0, 0.6, Anchor::Visible}, "Tap 0.6 s after the level appears"},
               {{1, 1.25, Anchor::Tap}, "Tap 1.2 s after the last lid pops"},
               {{2, 2.0, Anchor::Landing}, "Tap 2.0 s after the last lid lands"},
               {{0, 0.9, Anchor::MoverEnd}, "Tap 0.9 s after a platform turns"}};
  for (const auto& c : cases) EXPECT_EQ(HintController::TimingText(c.tap), c.text);
}

class HintScreenshots : public HintsTest {};

// Expects nothing of the pictures themselves: it saves an offer and a bought hint for each of the
// two aspects, four files in all, such as hint_offer_9x16.png.
TEST_F(HintScreenshots, TheOfferAndAHintWithItsTiming) {
  const capshot::test::ShotAspect aspects[] = {{540, 960, "9x16"}, {540, 1170, "9x19.5"}};
  const fs::path dir = capshot::test::ShotsDir("capshot_hint_shots");
  // The checker's session lays out no UI in frames it does not draw; these shots need it, and the
  // splash gone.
  session.world().GetSystem<engine::Renderer>()->SetKeepLayersWhenNotDrawn(true);
  session.world().RunUntil([this] { return session.world().scene().Find("SplashScreen") == nullptr; }, 10);
  for (const auto& aspect : aspects) {
    // The screen size is changed before the level starts, so the attempt begins at the size being
    // photographed. The gems are reset too, since each round spends two prices.
    session.world().screen() = {aspect.width, aspect.height};
    SetGems(100);
    Live(9);
    HintController* hints = Hints();
    hints->OnClickHint();
    session.world().RunSeconds(0.4);
    capshot::test::SaveShot(session.world(), dir / ("hint_offer_" + std::string(aspect.name) + ".png"));
    // The first purchase shows the bottles and the second the timing, so the picture holds both.
    hints->BuyWithGems();
    hints->BuyWithGems();
    session.world().RunSeconds(1.5);  // the gem counter counts down
    capshot::test::SaveShot(session.world(), dir / ("hint_shown_" + std::string(aspect.name) + ".png"));
  }
}

}  // namespace
