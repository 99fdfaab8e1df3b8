#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "game/levels/BottleKind.h"
#include "game/physics/BaseBottle.h"
#include "game/physics/BottleKinds.h"
#include "game/physics/ForceController.h"
#include "game/play/InGameManager.h"
#include "levelcheck/LevelSession.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using namespace capshot;
using levelcheck::LevelSession;

// A streaming folder with one level: a bottle of every kind (variant 1 of each), side by side on a
// floor, and a list of bottles under a name that is no kind.
std::string OneOfEachKind(const test::TempDir& dir) {
  std::ofstream(dir.File("leveldata.txt")) << R"({"levels":1})";
  std::string text =
      R"({"levelName":"level1","star":[],"platform":[{"x":0,"y":-5.5,"scaleX":20,"scaleY":0.5}])";
  float x = -7.5f;
  auto bottle = [&x] {
    const std::string b = R"({"type":1,"lid":{"scaleX":0.34,"scaleY":0.22},"bottleBody":{"x":)" +
                          std::to_string(x) + R"(,"y":-4.2,"scaleX":0.8,"scaleY":2.2}})";
    x += 2.5f;
    return b;
  };
  for (const BottleKindList& list : kBottleKindLists)
    text += ",\"" + std::string(list.word) + "\":[" + bottle() + "]";
  text += ",\"beer\":[" + bottle() + "]}";
  std::ofstream(dir.File("level1.txt")) << text;
  return dir.path().string();
}

class BottleKindsInPlayTest : public ::testing::Test {
 protected:
  test::LogCapture log;
  test::TempDir dir;
  LevelSession session{OneOfEachKind(dir), CAPSHOT_SOURCE_DIR "/assets/config/settings.json"};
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

}  // namespace
