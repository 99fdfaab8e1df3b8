/*
 * Checks that the table pairing each bottle kind's word with its list in a level agrees with what
 * the level reader and writer do. One test writes and rereads a bottle per kind, another feeds in
 * a list under an unknown name, and the last passes texts that give nothing to report. Log output
 * is captured, so the messages count as results too.
 */
#include "game/levels/BottleKind.h"

#include <gtest/gtest.h>

#include <string>

#include "game/levels/LevelBottleLists.h"
#include "game/levels/LevelFile.h"
#include "support/LogCapture.h"

namespace {

using namespace capshot;

// Sets one value on the bottle, one on its body and one on its lid, so a loss at any of these
// levels breaks the equality check.
Bottle OneBottle(int type) {
  Bottle b;
  b.type = type;
  b.bottleBody.x = 1.5f;
  b.lid.scaleX = 0.3f;
  return b;
}

// A bottle written under its kind's list reads back in that list and in no other: the table's word
// and its list agree, for every kind.
TEST(BottleKind, EveryKindRoundTripsThroughItsLevelFileList) {
  for (const BottleKindList& list : kBottleKindLists) {
    SCOPED_TRACE(std::string(list.word));
    EXPECT_EQ(BottleKindFromWord(list.word), list.kind);
    Level level;
    (level.*ListOf(list.kind).records).push_back(OneBottle(1));
    const std::string text = WriteLevel(level);
    EXPECT_NE(text.find("\"" + std::string(list.word) + "\":[{"), std::string::npos) << text;
    const std::optional<Level> back = ReadLevel(text);
    ASSERT_TRUE(back);
    for (const BottleKindList& other : kBottleKindLists)
      EXPECT_EQ(((*back).*other.records).size(), other.kind == list.kind ? 1u : 0u) << other.word;
    EXPECT_EQ(((*back).*list.records).front(), OneBottle(1));
  }
  EXPECT_EQ(BottleKindFromWord("beer"), std::nullopt);
  EXPECT_EQ(BottleKindFromWord("Wine"), std::nullopt);  // list names are exact; the reader folds case
}

TEST(BottleKind, AListOfBottlesUnderAnUnknownNameIsReportedAndTheRestIsRead) {
  const std::string bottle = R"({"type":0,"lid":{"scaleX":0.3},"bottleBody":{"x":2}})";
  const std::string text = R"({"levelName":"level4","beer":[)" + bottle + "," + bottle + R"(],"Wine":[)" +
                           bottle + R"(],"author":"someone","notes":[1,2],"spray":[)" + bottle + "]}";
  test::LogCapture log;
  // "Wine" matches once case is folded, "author" is a string and "notes" holds numbers, so "beer"
  // alone is reported.
  EXPECT_EQ(ReportUnknownBottleLists(text, "level4.txt"), std::vector<std::string>{"beer"});
  EXPECT_TRUE(log.ContainsError("level4.txt: \"beer\" is no kind of bottle; its 2 bottles are left out"));
  EXPECT_EQ(log.ErrorCount(), 1u);
  const std::optional<Level> level = ReadLevel(text);
  ASSERT_TRUE(level);
  EXPECT_EQ(level->wine.size(), 1u);
  EXPECT_EQ(level->spray.size(), 1u);
  EXPECT_EQ(level->BottleCount(), 2u);
}

TEST(BottleKind, TextThatIsNoLevelHasNothingToReport) {
  test::LogCapture log;
  for (const char* text : {"", "[1,2]", "{not json", "{\"wine\":[]}"})
    EXPECT_TRUE(ReportUnknownBottleLists(text, "level1.txt").empty()) << text;
  // Malformed text is not logged here; ReadLevel logs that itself.
  EXPECT_EQ(log.ErrorCount(), 0u);
}

}  // namespace
