/*
 * Checks level records on their own, with no file or world: the defaults of fresh records, the
 * spray scale and push sign, a star's movement, and the way back from a platform's sprite height
 * to its scaleY.
 */
#include "game/levels/Level.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace capshot {
namespace {

TEST(Level, NewRecordsStartAsTheFileDescribes) {
  EXPECT_TRUE(GateData{}.isDoorOn);
  EXPECT_EQ(GateData{}.parentButtonTransform, TransformData{});
  EXPECT_EQ(Bottle{}.bottleBody, BottleBody{});
  EXPECT_FALSE(Star{}.isStar);
  EXPECT_EQ(LevelData{}.levels, 0);
}

struct SprayCase {
  float sx, sy;
  bool scaled;
  float pushSign;
};

TEST(Level, SprayScaleAndPushDirection) {
  // The scale counts when both sx and sy are non-zero, and then the sign follows sx. A zero in
  // either gives 1, even for {-1, 0}.
  const SprayCase cases[] = {
      {-1, 1, true, -1}, {1, 1, true, 1},  {0, 1, false, 1},
      {-1, 0, false, 1}, {0, 0, false, 1}, {-0.8f, 0.8f, true, -1},
  };
  for (const SprayCase& c : cases) {
    BottleBody body;
    body.sx = c.sx;
    body.sy = c.sy;
    EXPECT_EQ(body.HasSprayScale(), c.scaled) << c.sx << "," << c.sy;
    EXPECT_EQ(body.SprayPushSign(), c.pushSign) << c.sx << "," << c.sy;
  }
}

TEST(Level, MovingPickups) {
  Star star;
  EXPECT_FALSE(star.IsMoving());
  star.speed.x = 0.5f;
  EXPECT_TRUE(star.IsMoving());
}

// Every height a designer might type, 0.05 to 20 in steps of 0.01, comes back as the same number.
TEST(Level, PlatformHeightsComeBackFromTheirSpriteHeight) {
  int drifted = 0;
  for (int hundredths = 5; hundredths <= 2000; ++hundredths) {
    // Parsing text gives the float a typed number would have, where multiplying by 0.01f could be
    // off by a rounding step. 7 becomes "0.07" and 1250 becomes "12.50".
    const float scaleY = std::stof(std::to_string(hundredths / 100) + "." +
                                   (hundredths % 100 < 10 ? "0" : "") + std::to_string(hundredths % 100));
    Platform platform;
    platform.scaleY = scaleY;
    const float back = Platform::ScaleYFromSpriteHeight(platform.SpriteHeight());
    if (back != scaleY) ++drifted;
    EXPECT_EQ(back + Platform::kSpriteExtraHeight, platform.SpriteHeight());
  }
  EXPECT_EQ(drifted, 0);
}

}  // namespace
}  // namespace capshot
