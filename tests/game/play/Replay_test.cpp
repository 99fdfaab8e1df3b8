#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "game/core/OfflineData.h"
#include "game/play/InGameManager.h"
#include "game/progress/CurrencyManager.h"
#include "levelcheck/LevelSession.h"

namespace {

using namespace capshot;
using levelcheck::LevelSession;
using levelcheck::Schedule;

struct Finish {
  bool passed = false;
  int stars = 0;
  double seconds = 0;
  engine::RgbaImage picture;
};

// The shipped game, drawn with SDL's software renderer, reloading levels through the player's retry road.
class ReplayTest : public ::testing::Test {
 protected:
  LevelSession session{CAPSHOT_SOURCE_DIR "/assets/streaming",
                       CAPSHOT_SOURCE_DIR "/assets/config/settings.json", true};

  int gems_ = -1;

  void SetUp() override { session.world().GetSystem<engine::Renderer>()->SetRenderingEnabled(false); }

  Finish Play(int level, const Schedule& plan) {
    // What the player's history feeds back into a level (every fifth break may drop a gem; level 2's
    // gem tutorial runs once; the gem counter shows the balance) starts alike each time: the attempts
    // differ in nothing but what was played before them.
    OfflineData::SetInt(InGameManager::BREAKING_NUMBER, 0);
    OfflineData::DeleteKey(InGameManager::TUTORIAL_GEM);
    CurrencyManager* currency = CurrencyManager::Instance();
    if (gems_ < 0)
      gems_ = currency->GetCurrencyValue(CurrencyManager::Type::Gems);
    else
      currency->SetValue(CurrencyManager::Type::Gems, gems_);
    session.world().RunSeconds(2);  // the counters count to the balance
    levelcheck::AttemptResult result = session.Attempt(level, plan);
    Finish f;
    f.passed = result.passed;
    f.stars = result.stars;
    f.seconds = result.seconds;
    // Only the final frame is drawn: drawing every frame would cost most of the test's time.
    engine::Renderer* renderer = session.world().GetSystem<engine::Renderer>();
    renderer->SetRenderingEnabled(true);
    session.world().RunFrame(1.0 / 60);
    f.picture = renderer->Capture();
    renderer->SetRenderingEnabled(false);
    // The result runs its course and every gem lands before the stored state is set back.
    session.world().RunSeconds(3);
    return f;
  }

  // Plays the level `times` times; every attempt must end as the first did, to the pixel.
  void ExpectReplays(int level, const Schedule& plan, int times) {
    const Finish first = Play(level, plan);
    ASSERT_FALSE(first.picture.empty());
    for (int i = 1; i < times; ++i) {
      const Finish again = Play(level, plan);
      EXPECT_EQ(again.passed, first.passed) << "attempt " << i + 1;
      EXPECT_EQ(again.stars, first.stars) << "attempt " << i + 1;
      EXPECT_EQ(again.seconds, first.seconds) << "attempt " << i + 1;
      if (again.picture.pixels() != first.picture.pixels()) {
        const std::string dir = ::testing::TempDir();
        first.picture.SavePng(dir + "replay_first.png");
        again.picture.SavePng(dir + "replay_attempt" + std::to_string(i + 1) + ".png");
        ADD_FAILURE() << "level " << level << " attempt " << i + 1 << " ends on another picture (both in "
                      << dir << "): " << DifferenceBox(first.picture, again.picture);
      }
    }
  }

  static std::string DifferenceBox(const engine::RgbaImage& a, const engine::RgbaImage& b) {
    if (a.width() != b.width() || a.height() != b.height()) return "the sizes differ";
    int x0 = a.width(), y0 = a.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < a.height(); ++y)
      for (int x = 0; x < a.width(); ++x)
        if (!(a.At(x, y) == b.At(x, y))) {
          x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
        }
    return "pixels differ in x " + std::to_string(x0) + ".." + std::to_string(x1) + ", y " +
           std::to_string(y0) + ".." + std::to_string(y1);
  }
};

// Two soda glass bottles shot one after the other, their lids flying over pickups.
TEST_F(ReplayTest, TwentyReloadsOfAGlassLevelEndAlikeToThePixel) {
  ExpectReplays(2, {{0, 0.7}, {1, 1.4}}, 20);
}

// The attempt the benchmark replays: three bottles, an energy drink's spill, a teleport.
TEST_F(ReplayTest, TwentyReloadsOfLevelTwentyEndAlikeToThePixel) {
  ExpectReplays(20, {{0, 0.2}, {1, 0.6}, {2, 1.0}}, 20);
}

}  // namespace
