#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/levels/BottleKind.h"
#include "game/objects/BaseBottle.h"
#include "game/objects/BottleKinds.h"
#include "game/objects/ForceController.h"
#include "game/play/InGameManager.h"
#include "levelcheck/LevelSession.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using namespace capshot;
using levelcheck::LevelSession;

std::string BottleText(float x) {
  return R"({"type":1,"lid":{"scaleX":0.34,"scaleY":0.22},"bottleBody":{"x":)" + std::to_string(x) +
         R"(,"y":-4.2,"scaleX":0.8,"scaleY":2.2}})";
}

std::string LevelText(int number, const std::string& lists) {
  return R"({"levelName":"level)" + std::to_string(number) +
         R"(","star":[],"platform":[{"x":0,"y":-5.5,"scaleX":20,"scaleY":0.5}],)" + lists + "}";
}

// A streaming folder of three levels on a floor, none with stars:
//   1: a bottle of every kind (variant 1 of each) side by side, and a list under a name that is no kind
//   2: a wine bottle and, far from it, a spray bottle
//   3: a wine bottle and, far from it, a soda bottle
std::string Levels(const test::TempDir& dir) {
  std::ofstream(dir.File("leveldata.txt")) << R"({"levels":3})";
  std::string lists;
  float x = -7.5f;
  for (const BottleKindList& list : kBottleKindLists) {
    lists += "\"" + std::string(list.word) + "\":[" + BottleText(x) + "],";
    x += 2.5f;
  }
  lists += "\"beer\":[" + BottleText(x) + "]";
  std::ofstream(dir.File("level1.txt")) << LevelText(1, lists);
  std::ofstream(dir.File("level2.txt"))
      << LevelText(2, "\"wine\":[" + BottleText(-6) + "],\"spray\":[" + BottleText(6) + "]");
  std::ofstream(dir.File("level3.txt"))
      << LevelText(3, "\"wine\":[" + BottleText(-6) + "],\"soda\":[" + BottleText(6) + "]");
  return dir.path().string();
}

class BottleKindsInPlayTest : public ::testing::Test {
 protected:
  test::LogCapture log;
  test::TempDir dir;
  LevelSession session{Levels(dir), CAPSHOT_SOURCE_DIR "/assets/config/settings.json"};
  InGameManager* manager() { return InGameManager::Instance(); }
};

// Each list of the file builds a bottle of its own kind, from that kind's template of the record's
// variant, playing by that kind's rules; the unknown list is left out with a logged error.
TEST_F(BottleKindsInPlayTest, EveryListBuildsItsOwnKindAndAnUnknownOneIsLeftOutWithALog) {
  ASSERT_TRUE(manager()->GameStart());
  EXPECT_TRUE(log.ContainsError("level1.txt: \"beer\" is no kind of bottle"));
  ASSERT_EQ(manager()->listForce().size(), kBottleKindCount);
  for (const BottleKindInfo& info : BottleKinds::All()) {
    SCOPED_TRACE(std::string(info.word));
    const auto& built = manager()->Bottles(info.kind);
    ASSERT_EQ(built.size(), 1u);
    ASSERT_TRUE(built[0]);
    EXPECT_EQ(built[0]->gameObject().name(), info.variants[1].templateName);
    auto* force = built[0]->GetComponent<ForceController>();
    ASSERT_NE(force, nullptr);
    ASSERT_NE(force->KindInfo(), nullptr);
    EXPECT_EQ(force->KindInfo()->kind, info.kind);
    // Built in the order of the kinds: the controllers' list follows it.
    EXPECT_EQ(manager()->listForce()[BottleKinds::Index(info.kind)].get(), force);
  }
}

// Once the last lid rests, an unshot bottle keeps the attempt open, but a spray bottle (which never
// shoots a lid) does not.
TEST_F(BottleKindsInPlayTest, OnlyAnUnshotSprayLeftLetsTheAttemptEnd) {
  struct Case {
    int level;
    bool ends;
  };
  for (Case c : {Case{2, true}, Case{3, false}}) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    session.Attempt(c.level, {{0, 0.2}}, false, 1.0);  // the wine, first in build order
    ASSERT_TRUE(manager()->listForce()[0]->IsShooted());
    ASSERT_FALSE(manager()->listForce()[1]->IsShooted());
    const bool ended = session.world().RunUntil([this] { return manager()->Attempt().IsShowEndGame(); }, 14);
    EXPECT_EQ(ended, c.ends);
  }
}

}  // namespace
