#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "kill/KillLoop.h"
#include "support/BuildDir.h"
#include "support/TempDir.h"

namespace {

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : fallback;
}

// The game in a child process passes levels, takes free gems and buys star packs, and is SIGKILLed at
// seeded random moments and restarted on the same data folder: after every kill prefs.db opens, is
// whole, and holds exactly what was acknowledged (or that with the one save in flight landed whole);
// every start loads what was stored. scripts/soak runs the same loop longer
// (CAPSHOT_KILLS, CAPSHOT_KILL_SEED, CAPSHOT_KILL_FOLDER_EVERY, CAPSHOT_KILL_WORK_DIR).
TEST(KillTest, StoredProgressAndPurchasesSurviveKillsAtRandomMoments) {
  capshot::test::TempDir dir;
  capshot::killtest::LoopOptions options;
  options.child = capshot::test::BuildDir() + "/tests/capshot_kill_child";
  options.assets = std::string(CAPSHOT_SOURCE_DIR) + "/assets/streaming";
  options.config = std::string(CAPSHOT_SOURCE_DIR) + "/assets/config/settings.json";
  options.plans = std::string(CAPSHOT_SOURCE_DIR) + "/tests/kill/plans.txt";
  const char* work = std::getenv("CAPSHOT_KILL_WORK_DIR");
  options.workDir = work && *work ? work : dir.path().string();
  options.kills = EnvInt("CAPSHOT_KILLS", 20);
  options.seed = static_cast<uint64_t>(EnvInt("CAPSHOT_KILL_SEED", 1));
  options.freshFolderEvery = EnvInt("CAPSHOT_KILL_FOLDER_EVERY", 0);

  const capshot::killtest::Figures figures = capshot::killtest::RunKillLoop(options);
  std::cout << "kill test figures: " << figures.Summary() << std::endl;
  for (const std::string& failure : figures.failures) ADD_FAILURE() << failure;
  EXPECT_EQ(figures.kills, options.kills);
  EXPECT_EQ(figures.Faults(), 0) << figures.Summary();
  // A loop that never got a save acknowledged checked nothing.
  EXPECT_GT(figures.levelAcks, 0) << figures.Summary();
  EXPECT_GT(figures.packAcks + figures.freeAcks, 0) << figures.Summary();
}

}  // namespace
