/*
 * Checks how a JSON list of two-colour gradients is read, both the shipped list and faulty ones.
 * Each faulty list is written to a temporary folder and passed to Read by its path, while a log
 * capture counts the errors that read reports. A list that is unusable as a whole must give one
 * default entry, and a single unusable entry must be dropped with one error.
 */
#include "game/screens/SkyGradients.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <tuple>

#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace capshot {
namespace {

using test::LogCapture;

std::string Write(const test::TempDir& dir, const std::string& text) {
  const std::string path = (dir.path() / "gradients.json").string();
  // The stream is a temporary, so the text is flushed and the file closed when this statement
  // ends, before Read opens the path.
  std::ofstream(path) << text;
  return path;
}

TEST(SkyGradients, TheArtSetShipsSeveralDistinctOpaqueSkies) {
  LogCapture log;
  const auto skies =
      SkyGradients::Read(std::string(CAPSHOT_SOURCE_DIR) + "/assets/art/" + SkyGradients::kFile);
  EXPECT_EQ(log.ErrorCount(), 0u);
  ASSERT_GE(skies.size(), 4u);
  std::set<std::tuple<float, float, float, float, float, float>> distinct;
  for (const GradientColor& sky : skies) {
    EXPECT_EQ(sky.colorTop.a, 1);
    EXPECT_EQ(sky.colorButtom.a, 1);
    // Pale enough for the outlined art: no channel of either end below a third.
    for (float c : {sky.colorTop.r, sky.colorTop.g, sky.colorTop.b, sky.colorButtom.r, sky.colorButtom.g,
                    sky.colorButtom.b})
      EXPECT_GT(c, 0.33f);
    distinct.insert({sky.colorTop.r, sky.colorTop.g, sky.colorTop.b, sky.colorButtom.r, sky.colorButtom.g,
                     sky.colorButtom.b});
  }
  // The set drops skies that match in all six channels, so equal sizes mean that no two are alike.
  EXPECT_EQ(distinct.size(), skies.size());
}

TEST(SkyGradients, AListThatCannotBeReadIsLoggedAndGivesTheDefaultSky) {
  test::TempDir dir;
  // The last text is a proper list whose only entry is unusable. With nothing left over, it must
  // end in the default sky as well.
  for (const std::string& text :
       {std::string("not json"), std::string("{\"gradients\": 3}"), std::string("[]"),
        std::string("{\"gradients\": [{\"colorTop\": \"blue\"}]}")}) {
    LogCapture log;
    const auto skies = SkyGradients::Read(Write(dir, text));
    EXPECT_GE(log.ErrorCount(), 1u) << text;
    ASSERT_EQ(skies.size(), 1u) << text;
    EXPECT_EQ(skies[0].colorTop, SkyGradients::Default().colorTop);
  }
  LogCapture log;
  EXPECT_EQ(SkyGradients::Read((dir.path() / "none.json").string()).size(), 1u);
  EXPECT_TRUE(log.ContainsError("Missing sky list"));
}

TEST(SkyGradients, AnEntryWithoutReadableColoursIsLeftOutAndTheOthersKept) {
  test::TempDir dir;
  LogCapture log;
  const auto skies = SkyGradients::Read(Write(dir, R"({"gradients": [
      {"colorTop": "#ff0000", "colorBottom": "#00ff00"},
      {"colorTop": "#12", "colorBottom": "#00ff00"},
      {"colorTop": "#0000ff"},
      7,
      {"colorTop": "#ffffff", "colorBottom": "#000000"}]})"));
  // One error for each bad entry: a colour with too few digits, a missing colorBottom, and a
  // number in place of an object. The order is kept, so skies[1] is the fifth entry.
  EXPECT_EQ(log.ErrorCount(), 3u);
  ASSERT_EQ(skies.size(), 2u);
  EXPECT_EQ(skies[0].colorTop, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(skies[0].colorButtom, (engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(skies[1].colorButtom, (engine::Color{0, 0, 0, 1}));
}

}  // namespace
}  // namespace capshot
