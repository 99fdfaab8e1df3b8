// The end of an attempt as the player meets it: the passed panel's show, the gift bar on it, the
// failed panel's video button, replay's interstitial switch and the back key in play.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/VisualPose.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/ISMediation.h"
#include "game/audio/SoundManager.h"
#include "game/play/GameController.h"
#include "game/play/InGameManager.h"
#include "game/play/ResultPanel.h"
#include "game/progress/Constant.h"
#include "game/progress/Define.h"
#include "game/progress/GamePopTopManager.h"
#include "game/services/TrackingManager.h"
#include "levelcheck/LevelSession.h"

namespace {

using namespace capshot;
using levelcheck::LevelSession;

// The small play levels: 1 passes with its one bottle tapped at once, 2 fails.
class ResultScreenTest : public ::testing::Test {
 protected:
  void TearDown() override {
    Constant::AdsOnRetry = false;
    Define::DEFINE_MINIMUMLEVEL_SHOWING_ADS = 1;
  }
  LevelSession session{CAPSHOT_FIXTURES_DIR "/play", CAPSHOT_SOURCE_DIR "/assets/config/settings.json"};
  InGameManager* manager() { return InGameManager::Instance(); }
  engine::World& world() { return session.world(); }
  // Whether the event was sent after the first `from` events of the queue.
  bool Tracked(const std::string& name, size_t from = 0) {
    const auto& queue = TrackingManager::Instance()->Queue();
    for (size_t i = from; i < queue.size(); ++i)
      if (queue[i].eventName == name) return true;
    return false;
  }
  float StarScale(int i) {
    engine::GameObject* star = manager()->endScreen.objParticle->Find("Star" + std::to_string(i));
    auto* pose = star ? star->GetComponent<engine::VisualPose>() : nullptr;
    return pose ? pose->scale().x : 1.0f;
  }
  // Passes level 1 and runs to the frame the passed panel appears.
  void PassAndShow() {
    ASSERT_TRUE(session.Attempt(1, {{0, 0.2}}).passed);
    ASSERT_TRUE(world().RunUntil([this] { return manager()->endScreen.resultPanel->activeSelf(); }, 3));
  }
};

TEST_F(ResultScreenTest, ThePassedPanelsStarsLandOneByOneEachWithItsSound) {
  PassAndShow();
  SoundManager* sound = SoundManager::Instance();
  ASSERT_NE(sound, nullptr);
  // Sampled through the show: each star lands (full size, its star sound played) before the next appears.
  std::vector<double> landed(3, -1), appeared(3, -1), sounded(3, -1);
  const double start = world().time().time;
  while (world().time().time - start < 2.0) {
    world().RunFrames(1);
    const double t = world().time().time - start;
    for (int i = 0; i < 3; ++i) {
      if (appeared[i] < 0 && StarScale(i) > 0.05f) appeared[i] = t;
      if (landed[i] < 0 && StarScale(i) >= 0.99f) landed[i] = t;
      if (sounded[i] < 0 && sound->currentStar >= i) sounded[i] = t;
    }
  }
  for (int i = 0; i < 3; ++i) {
    ASSERT_GE(appeared[i], 0) << i;
    ASSERT_GE(landed[i], 0) << i;
    ASSERT_GE(sounded[i], 0) << i;
    EXPECT_NEAR(sounded[i], landed[i], 0.1) << i;
  }
  EXPECT_GT(appeared[0], 0.1);  // not all at once with the panel
  EXPECT_LT(landed[0], appeared[1]);
  EXPECT_LT(landed[1], appeared[2]);
  EXPECT_EQ(sound->levelStatus(), 3);  // the level-complete sound of a pass is the perfect one
  EXPECT_NEAR(StarScale(2), 1.0f, 1e-3f);
}

// The shipped catalogue has items still locked, so the bar shows its progress.
TEST(ResultScreenGiftBarTest, TheGiftBarOnThePassedPanelShowsTheLevelJustFinished) {
  LevelSession session{CAPSHOT_SOURCE_DIR "/assets/streaming",
                       CAPSHOT_SOURCE_DIR "/assets/config/settings.json"};
  InGameManager* manager = InGameManager::Instance();
  ASSERT_TRUE(session.Attempt(1, {{0, 0.3}}).passed);
  ASSERT_TRUE(
      session.world().RunUntil([manager] { return manager->endScreen.resultPanel->activeSelf(); }, 3));
  session.world().RunSeconds(1.5);
  engine::GameObject* bar = manager->endScreen.resultPanel->Find("GiftProgress");
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(bar->activeInHierarchy());
  auto* progress = bar->GetComponent<EndGameProcessBar>();
  ASSERT_NE(progress, nullptr);
  ASSERT_EQ(GamePopTopManager::Instance()->currentLevel, 2);
  // Level 1 finished: L = 1, k = 0 (no step coloured, the first dot shown).
  EXPECT_EQ(progress->l_level->text(), "1");
  EXPECT_TRUE(progress->objProgress->activeSelf());
  ASSERT_EQ(progress->listDots.size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(progress->listDots[i]->activeSelf(), i == 0) << i;
  for (engine::Image* step : progress->listImage) EXPECT_EQ(step->color(), engine::Color::White());
}

TEST_F(ResultScreenTest, TheFailedPanelsVideoButtonFollowsTheVideosReadiness) {
  session.Attempt(2, {{0, 0.2}});
  ASSERT_TRUE(world().RunUntil([this] { return manager()->endScreen.buttonRetry->activeSelf(); }, 3));
  auto* popup = manager()->endScreen.buttonRetry->GetComponent<RetryPopup>();
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->btnRetry, nullptr);
  ISMediation* ads = ISMediation::Instance();
  const bool ready = ads && ads->IsRewardedVideoReady();
  EXPECT_EQ(popup->btnRetry->interactable(), ready);
  EXPECT_FALSE(popup->objWaiting->activeSelf());
  // A press with no video to show leaves nothing waiting.
  if (!ready) {
    popup->btnRetry->onClick().Invoke();
    world().RunFrames(2);
    EXPECT_FALSE(popup->objWaiting->activeSelf());
    EXPECT_FALSE(manager()->Result().IsWaitSkipRv());
  }
}

struct RetryCase {
  bool adsOnRetry;
  int minimumLevel;
  bool interstitial;
};

TEST_F(ResultScreenTest, ReplayAsksForAnInterstitialOnlyWithTheSwitchOnFromTheMinimumLevel) {
  for (RetryCase c : {RetryCase{false, 1, false}, RetryCase{true, 5, false}, RetryCase{true, 1, true}}) {
    SCOPED_TRACE(std::to_string(c.adsOnRetry) + " from level " + std::to_string(c.minimumLevel));
    session.Attempt(2, {{0, 0.2}});
    ASSERT_TRUE(world().RunUntil([this] { return manager()->Attempt().IsShowEndGame(); }, 15));
    world().RunSeconds(1.5);
    const size_t sent = TrackingManager::Instance()->Queue().size();
    Constant::AdsOnRetry = c.adsOnRetry;
    Define::DEFINE_MINIMUMLEVEL_SHOWING_ADS = c.minimumLevel;
    // As if an interstitial wait were running: a request for one adds nothing, so what is seen is the
    // replay's own choice between asking for an interstitial and reloading at once.
    manager()->Result().isWaitingReloadInter = true;
    manager()->OnClickReplayButton();
    world().RunSeconds(1);
    EXPECT_TRUE(Tracked("failed_level_2", sent));
    EXPECT_EQ(Tracked("INGAME_SHOW_INTERSTITIAL_RETRY_START", sent), c.interstitial);
    EXPECT_EQ(Tracked("level_attempts_2", sent), !c.interstitial);  // reloaded at once
    manager()->Result().isWaitingReloadInter = false;
  }
}

TEST_F(ResultScreenTest, TheBackKeyPausesPlayAndASecondPressResumes) {
  session.Attempt(1, {}, false, 0.5);
  auto* controller = world().scene().FindObjectOfType<GameController>();
  ASSERT_NE(controller, nullptr);
  ASSERT_NE(controller->objUIPause, nullptr);
  world().input().PushBack();
  world().RunFrames(1);
  EXPECT_TRUE(controller->objUIPause->activeSelf());
  EXPECT_EQ(world().time().timeScale, 0.0f);
  const double scaled = world().time().time;
  world().RunFrames(10);
  EXPECT_EQ(world().time().time, scaled);  // the level stands still while paused
  world().input().PushBack();
  world().RunFrames(1);
  EXPECT_FALSE(controller->objUIPause->activeSelf());
  EXPECT_EQ(world().time().timeScale, 1.0f);
}

}  // namespace
