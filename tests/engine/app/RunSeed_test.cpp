/*
 * Checks which random seed a run starts from. A headless run must repeat itself, so it falls back
 * on a fixed default, whereas a windowed run without a given seed takes one from the clock.
 */
#include "engine/app/RunSeed.h"

#include <gtest/gtest.h>

#include "engine/app/HeadlessRunner.h"
#include "engine/core/World.h"

namespace {

// The seed the game's set-up sees through the headless runner.
uint64_t SeedSeenBySetUp(std::optional<uint64_t> seed) {
  engine::CommandLine cl;
  cl.headless = true;
  cl.frames = 1;
  cl.seed = seed;
  engine::World world;
  world.random().Reseed(999);  // whatever was there before the run
  uint64_t seen = 0;
  engine::HeadlessRunner(cl).Run(world,
                                 [&](engine::World& w, engine::AppContext&) { seen = w.random().seed(); });
  return seen;
}

TEST(RunSeed, HeadlessRunsTakeTheGivenSeedOrTheFixedDefault) {
  EXPECT_EQ(SeedSeenBySetUp(7), 7u);
  EXPECT_EQ(SeedSeenBySetUp(std::nullopt), engine::Random::kDefaultSeed);
  EXPECT_EQ(SeedSeenBySetUp(18446744073709551615ull), 18446744073709551615ull);
}

TEST(RunSeed, AWindowTakesTheGivenSeedAndOtherwiseTheClock) {
  engine::CommandLine cl;
  cl.seed = 12;
  EXPECT_EQ(engine::ChooseRunSeed(cl, false), 12u);
  cl.seed.reset();
  const uint64_t a = engine::ChooseRunSeed(cl, false);
  uint64_t b = a;
  // Two calls may fall on the same clock tick and give equal seeds, so it asks up to 1000 times
  // until one differs.
  for (int i = 0; i < 1000 && b == a; ++i) b = engine::ChooseRunSeed(cl, false);
  EXPECT_NE(a, b);
}

}  // namespace
