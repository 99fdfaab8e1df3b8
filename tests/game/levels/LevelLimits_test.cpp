/*
 * Spoils one number of a level at a time and checks that LevelLimits::LeaveOutUnusable removes the
 * object holding it, names it in the log and leaves the rest alone. The cases start from the level
 * that TwoOfEach builds, so a sound first object stands beside the spoilt second one. A last test
 * passes values inside the limits and expects neither a change nor an error.
 */
#include "game/levels/LevelLimits.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "support/LogCapture.h"

namespace capshot {
namespace {

struct LimitCase {
  const char* name;
  std::function<void(Level&)> spoil;  // one member of the second object of a list made bad
  const char* logged;                 // what the log line names
};

// Two objects in a list let a removal at index 1 be told from clearing the whole list. Platform
// scales are set to 1 so that the one unusable number in a case is the one its spoil function
// writes.
Level TwoOfEach() {
  Level level;
  level.star.resize(2);
  level.platform.resize(2);
  level.teleport.resize(2);
  level.winds.resize(2);
  level.gates.resize(2);
  level.bouncies.resize(2);
  level.wine.resize(2);
  level.spray.resize(2);
  for (Platform& p : level.platform) p.scaleX = p.scaleY = 1;
  return level;
}

TEST(LevelLimits, EachBadNumberLeavesOutItsObjectOnly) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // The logged texts are matched as parts of a line and give list, index, member path and value.
  // NaN and infinity are matched by the words "is not a finite" instead of by a value.
  const LimitCase cases[] = {
      {"platform height", [](Level& l) { l.platform[1].scaleY = 1e20f; },
       "platform[1] left out: scaleY = 1e+20"},
      {"platform position", [&](Level& l) { l.platform[1].x = -inf; },
       "platform[1] left out: x is not a finite"},
      {"star movement", [](Level& l) { l.star[1].speed.y = 25; }, "star[1] left out: speed.y = 25"},
      {"star duration", [](Level& l) { l.star[1].timeMoving = -0.5f; },
       "star[1] left out: timeMoving = -0.5"},
      {"swing time", [](Level& l) { l.platform[1].speedRotate = 61; },
       "platform[1] left out: speedRotate = 61"},
      {"teleport end", [&](Level& l) { l.teleport[1].outputObject.postition.x = nan; },
       "teleport[1] left out: outputObject.postition.x is not a finite"},
      {"teleport angle", [](Level& l) { l.teleport[1].inputObject.angle.z = 1e6f; },
       "teleport[1] left out: inputObject.angle.z = 1000000"},
      {"wind scale", [](Level& l) { l.winds[1].scale.x = 21; }, "winds[1] left out: scale.x = 21"},
      {"gate door", [](Level& l) { l.gates[1].doorTransform.rotate.z = -4000; },
       "gates[1] left out: doorTransform.rotate.z = -4000"},
      {"bouncy wall", [](Level& l) { l.bouncies[1].transform.position.y = 1e9f; },
       "bouncies[1] left out: transform.position.y = 1000000000"},
      {"bottle force", [](Level& l) { l.wine[1].bottleBody.force = 5000; },
       "wine[1] left out: bottleBody.force = 5000"},
      {"bottle lid", [](Level& l) { l.wine[1].lid.scaleX = 100; }, "wine[1] left out: lid.scaleX = 100"},
      {"spray mirror", [](Level& l) { l.spray[1].bottleBody.sx = -30; },
       "spray[1] left out: bottleBody.sx = -30"},
      {"freeze flags", [](Level& l) { l.spray[1].bottleBody.freezeConstraints = 8; },
       "spray[1] left out: bottleBody.freezeConstraints = 8"},
      {"colour", [&](Level& l) { l.star[1].r = nan; }, "star[1] left out: r is not a finite"},
  };
  for (const LimitCase& c : cases) {
    SCOPED_TRACE(c.name);
    Level level = TwoOfEach();
    // Copied before spoiling, because the level is edited in place and the sum below needs the
    // original bottle count.
    const Level untouched = level;
    c.spoil(level);
    test::LogCapture log;
    // The result is the number of objects left out. In the sum below, 12 stands for six lists of
    // two, wine and spray come in through BottleCount, and the 1 is the removed object, whichever
    // list it was in.
    EXPECT_EQ(LevelLimits::LeaveOutUnusable(level, "level7"), 1);
    EXPECT_TRUE(log.Contains(std::string("level7: ") + c.logged));
    // Everything else builds: each list keeps its good first object, the untouched lists keep both.
    EXPECT_EQ(level.BottleCount() + level.star.size() + level.platform.size() + level.teleport.size() +
                  level.winds.size() + level.gates.size() + level.bouncies.size(),
              untouched.BottleCount() + 12 - 1);
  }
}

TEST(LevelLimits, ShippedRangesPass) {
  Level level = TwoOfEach();
  level.platform[0] = {.x = -4.6f,
                       .y = 4.64f,
                       .scaleX = 9,
                       .scaleY = 0.1f,
                       .rotationZ = 270,
                       .speed = {-1.8f, 0},
                       .timeMoving = 2,
                       .speedRotate = 3,
                       .maxRotate = 60};
  // A freezeConstraints of 7 passes while 8 is refused above, and an sx of -1 is a usable mirror
  // where -30 is not.
  level.spray[0].bottleBody = {.sx = -1, .sy = 1, .scaleX = 1, .scaleY = 3, .freezeConstraints = 7};
  // Comparing with a full copy also catches a value that was clamped in place without its object
  // being left out.
  const Level before = level;
  test::LogCapture log;
  EXPECT_EQ(LevelLimits::LeaveOutUnusable(level, "level1"), 0);
  EXPECT_EQ(level, before);
  EXPECT_EQ(log.ErrorCount(), 0u);
}

}  // namespace
}  // namespace capshot
