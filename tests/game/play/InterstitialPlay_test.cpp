#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/ads/ISMediation.h"
#include "game/play/InGameManager.h"
#include "game/progress/Define.h"
#include "game/progress/GamePopTopManager.h"
#include "levelcheck/LevelSession.h"
#include "platform/ads/AdMediation.h"
#include "platform/ads/DesktopAdCard.h"
#include "platform/ads/DesktopAdMediation.h"

namespace {

using namespace capshot;
using levelcheck::LevelSession;

// The real game scene with the desktop ad SDK the game makes for itself: level 1 of the play fixtures is
// passed with one tap, and Next on the result asks for an interstitial.
class InterstitialPlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session = std::make_unique<LevelSession>(CAPSHOT_FIXTURES_DIR "/play",
                                             CAPSHOT_SOURCE_DIR "/assets/config/settings.json");
    // The shipped configuration asks for interstitials from level 10 on; these play level 1.
    Define::DEFINE_MINIMUMLEVEL_SHOWING_ADS = 1;
    ISMediation* front = ISMediation::Instance();
    ASSERT_NE(front, nullptr);
    ASSERT_TRUE(front->IsInitialized());
    // The interval counts on the world's clock, far enough on that the first level end may show an ad.
    engine::World* w = &session->world();
    const auto base = std::chrono::system_clock::now() + std::chrono::hours(1);
    front->SetClock([w, base] {
      return base + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                        std::chrono::duration<double>(w->time().unscaledTime));
    });
    sdk = dynamic_cast<platform::DesktopAdMediation*>(&platform::AdMediation::Get());
    ASSERT_NE(sdk, nullptr);
    ASSERT_TRUE(session->world().RunUntil([this] { return sdk->IsInterstitialReady(); }, 5));
  }

  InGameManager* manager() { return InGameManager::Instance(); }

  // Passes level 1, waits for the result panel and presses its Next: the interstitial card opens.
  void PassAndPressNext() {
    ASSERT_TRUE(session->Attempt(1, {{0, 0.2}}).passed);
    session->world().RunSeconds(2);  // the result task
    ASSERT_TRUE(manager()->endScreen.btnNext->activeInHierarchy());
    ASSERT_EQ(GamePopTopManager::Instance()->currentLevel, 2);
    manager()->endScreen.btnNext->GetComponent<engine::Button>()->onClick().Invoke();
    session->world().RunFrames(2);
    card = sdk->card();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->IsOpen());
    EXPECT_EQ(card->mode(), platform::DesktopAdCard::Mode::Interstitial);
  }

  std::unique_ptr<LevelSession> session;
  platform::DesktopAdMediation* sdk = nullptr;
  platform::DesktopAdCard* card = nullptr;
};

TEST_F(InterstitialPlayTest, ClosingTheInterstitialAfterAPassGoesOnToTheNextLevel) {
  ASSERT_NO_FATAL_FAILURE(PassAndPressNext());
  // The game waits behind the ad: nothing reloads while it is up.
  session->world().RunSeconds(2);
  EXPECT_TRUE(card->IsOpen());
  EXPECT_FALSE(manager()->IsLoading());
  EXPECT_EQ(manager()->CurrentLevel(), 1);

  ASSERT_TRUE(session->world().RunUntil([this] { return card->IsClosable(); }, 10));
  card->closeButton()->onClick().Invoke();
  EXPECT_FALSE(card->IsOpen());
  InGameManager* m = manager();
  ASSERT_TRUE(session->world().RunUntil([m] { return m->IsLoading(); }, 5));
  ASSERT_TRUE(session->world().RunUntil([m] { return m->GameStart() && !m->IsLoading(); }, 10));
  EXPECT_EQ(m->CurrentLevel(), 2);
  EXPECT_FALSE(m->Result().isWaitingReloadInter);
  // The closed ad calls back once only: the new attempt is not reloaded under the player.
  session->world().RunSeconds(1);
  EXPECT_EQ(m->CurrentLevel(), 2);
  EXPECT_TRUE(m->GameStart());
}

TEST_F(InterstitialPlayTest, QuittingWithTheInterstitialOpenEndsCleanly) {
  ASSERT_NO_FATAL_FAILURE(PassAndPressNext());
  session->world().RunSeconds(1);
  ASSERT_TRUE(card->IsOpen());
  // The whole world goes, ad front and SDK with it, while the manager still waits for the close.
  session.reset();
  SUCCEED();
}

TEST_F(InterstitialPlayTest, AnInterstitialThatClosesAfterTheManagerIsGoneCallsNobody) {
  ASSERT_NO_FATAL_FAILURE(PassAndPressNext());
  InGameManager* m = manager();
  session->world().scene().Destroy(&m->gameObject());
  session->world().RunFrames(2);  // its memory is released
  ASSERT_TRUE(session->world().RunUntil([this] { return card->IsClosable(); }, 10));
  card->closeButton()->onClick().Invoke();
  session->world().RunFrames(5);
  EXPECT_FALSE(card->IsOpen());
  EXPECT_EQ(InGameManager::Instance(), nullptr);
}

}  // namespace
