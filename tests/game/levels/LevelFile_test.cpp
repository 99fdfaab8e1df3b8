/*
 * Pins down the text format of levels and of the level index, from both the reading and the
 * writing side. A table of short texts covers lenient reading, wrong types and failed parses;
 * further tests compare written text character by character and send a sample level through a full
 * round trip. Reading has two forms: one fills an existing record and returns an outcome with a
 * problem count, the other returns a fresh record or nothing. Captured log errors are checked
 * along with the values, because a wrong type does not fail the read.
 */
#include "game/levels/LevelFile.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "support/LogCapture.h"

namespace capshot {
namespace {

using capshot::test::LogCapture;
using engine::json::ParseOutcome;

// Opens in binary mode so line endings reach the reader untouched. A file that can't be opened
// gives an empty string, which ReadLevel answers with no level, so the caller's ASSERT stops the
// test.
std::string ReadFixture(const std::string& name) {
  std::ifstream file(std::string(CAPSHOT_FIXTURES_DIR) + "/levels/" + name, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// One row of the reading table. `check` is called just for rows expecting kParsed, so the others
// may leave it null; a kParsed row without one would throw when called. `problems` is the count
// for a single read.
struct ReadCase {
  const char* name;
  std::string text;
  ParseOutcome outcome;
  int problems;
  std::function<void(const Level&)> check;
};

TEST(LevelFile, ReadingCases) {
  const ReadCase cases[] = {
      {"any whitespace",
       "{\r\n\t\"levelName\" :\t\"level3\",\n  \"wine\" : [ {\n \"type\" : 1 ,\"bottleBody\":{ \"x\" : -1.5 "
       "} } ]\r\n}\n",
       ParseOutcome::kParsed, 0,
       [](const Level& level) {
         EXPECT_EQ(level.levelName, "level3");
         ASSERT_EQ(level.wine.size(), 1u);
         EXPECT_EQ(level.wine[0].type, 1);
         EXPECT_EQ(level.wine[0].bottleBody.x, -1.5f);
       }},
      {"names in any letter case",
       R"({"LevelName":"level4","STAR":[{"IsStar":true,"X":2,"Speed":{"X":1,"Y":-1}}],
           "Teleport":[{"InputObject":{"POSTITION":{"x":3,"y":4}}}]})",
       ParseOutcome::kParsed, 0,
       [](const Level& level) {
         EXPECT_EQ(level.levelName, "level4");
         ASSERT_EQ(level.star.size(), 1u);
         EXPECT_TRUE(level.star[0].isStar);
         EXPECT_EQ(level.star[0].x, 2.0f);
         // Case folding reaches nested objects too: "Speed" with "X" and "Y" fills the same
         // members as the lower-case names.
         EXPECT_EQ(level.star[0].speed, (Vector2Data{1, -1}));
         ASSERT_EQ(level.teleport.size(), 1u);
         EXPECT_EQ(level.teleport[0].inputObject.postition, (Vector2Data{3, 4}));
       }},
      {"numbers as strings",
       R"({"spray":[{"type":"2","bottleBody":{"sx":"-1","sy":"1","scaleY":".25","freezeConstraints":"7",
           "freezeZ":"true"}}]})",
       ParseOutcome::kParsed, 0,
       [](const Level& level) {
         ASSERT_EQ(level.spray.size(), 1u);
         const Bottle& spray = level.spray[0];
         EXPECT_EQ(spray.type, 2);
         EXPECT_EQ(spray.bottleBody.sx, -1.0f);
         EXPECT_EQ(spray.bottleBody.sy, 1.0f);
         // ".25" has no leading zero, which a bare JSON number may not omit, but inside a string
         // it is accepted as 0.25.
         EXPECT_EQ(spray.bottleBody.scaleY, 0.25f);
         EXPECT_EQ(spray.bottleBody.freezeConstraints, 7);
         EXPECT_TRUE(spray.bottleBody.freezeZ);
       }},
      {"wrong types keep defaults, the rest is read",
       R"({"levelName":12,"star":{"x":1},"platform":[{"x":"left","y":2,"speed":[1,2]},7],
           "wine":[{"type":1.5,"lid":"none","bottleBody":{"y":3}}],"soda":[{"type":1}]})",
       ParseOutcome::kParsed, 6,
       [](const Level& level) {
         // A number is accepted for a string member, so 12 becomes "12" and is not a problem. The
         // six that count are the star object, platform x, platform speed, the bare 7, the wine
         // type 1.5 and the lid.
         EXPECT_EQ(level.levelName, "12");
         EXPECT_TRUE(level.star.empty());
         // The 7 is dropped from the list instead of becoming a default platform, while the
         // element before it stays despite its two bad members.
         ASSERT_EQ(level.platform.size(), 1u);
         EXPECT_EQ(level.platform[0].x, 0.0f);
         EXPECT_EQ(level.platform[0].y, 2.0f);
         EXPECT_TRUE(level.platform[0].speed.IsZero());
         ASSERT_EQ(level.wine.size(), 1u);
         // 1.5 is refused for an integer member, not cut down to 1, so the default 0 stays.
         EXPECT_EQ(level.wine[0].type, 0);
         EXPECT_EQ(level.wine[0].lid, Lid{});
         EXPECT_EQ(level.wine[0].bottleBody.y, 3.0f);
         ASSERT_EQ(level.soda.size(), 1u);
       }},
      {"extra vector members are ignored",
       R"({"winds":[{"position":{"x":1,"y":2,"normalized":{"x":0.447,"y":0.894},"magnitude":2.236,
           "sqrMagnitude":5,"z":9},"rotate":{"x":0,"y":0,"z":90,"eulerAngles":{"x":1}}}]})",
       ParseOutcome::kParsed, 0,
       [](const Level& level) {
         ASSERT_EQ(level.winds.size(), 1u);
         // The "z" in this two-part vector is skipped like the other unknown members, and none of
         // them adds to the problem count.
         EXPECT_EQ(level.winds[0].position, (Vector2Data{1, 2}));
         EXPECT_EQ(level.winds[0].rotate, (Vector3Data{0, 0, 90}));
       }},
      {"absent and null lists are empty", R"({"wine":[{"type":0}],"star":null,"gates":null})",
       ParseOutcome::kParsed, 0,
       [](const Level& level) {
         EXPECT_EQ(level.wine.size(), 1u);
         // A null list and a missing list end up the same, and null is not counted as a wrong
         // type.
         EXPECT_TRUE(level.star.empty() && level.platform.empty() && level.teleport.empty() &&
                     level.winds.empty() && level.gates.empty() && level.bouncies.empty() &&
                     level.soda.empty() && level.coke.empty() && level.milk.empty() && level.energy.empty() &&
                     level.spray.empty());
         EXPECT_TRUE(level.levelName.empty());
       }},
      {"a gate without isDoorOn starts switched on",
       R"({"gates":[{"doorTransform":{"scale":{"x":1,"y":2.5}}},{"isDoorOn":false}],"bouncies":[{}]})",
       ParseOutcome::kParsed, 0,
       [](const Level& level) {
         ASSERT_EQ(level.gates.size(), 2u);
         // A missing isDoorOn keeps the record's default of true, so a gate is off only when the
         // text says false, as the second one does.
         EXPECT_TRUE(level.gates[0].isDoorOn);
         EXPECT_EQ(level.gates[0].doorTransform.scale, (Vector2Data{1, 2.5f}));
         EXPECT_EQ(level.gates[0].gateTransform, TransformData{});
         EXPECT_FALSE(level.gates[1].isDoorOn);
         ASSERT_EQ(level.bouncies.size(), 1u);
         EXPECT_EQ(level.bouncies[0].transform, TransformData{});
       }},
      {"malformed text", R"({"star":[{"x":1},]})", ParseOutcome::kMalformed, 0, nullptr},
      {"cut-off text", R"({"star":[{"x":1},{"y")", ParseOutcome::kMalformed, 0, nullptr},
      {"an error page instead of a level", "<html><body>404 Not Found</body></html>",
       ParseOutcome::kMalformed, 0, nullptr},
      {"not an object", "[]", ParseOutcome::kMalformed, 1, nullptr},
      {"empty text", "", ParseOutcome::kEmpty, 0, nullptr},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop so that each row counts its own errors, starting from zero.
    LogCapture log;
    Level level;
    // A marker value: if a failed read touched the record, this name would no longer be there. The
    // row checks use `fresh` instead, which starts from defaults.
    level.levelName = "before";
    const engine::json::ReadResult result = ReadLevel(c.text, level);
    EXPECT_EQ(result.outcome, c.outcome);
    EXPECT_EQ(result.problems, c.problems);
    const std::optional<Level> fresh = ReadLevel(c.text);
    if (c.outcome == ParseOutcome::kParsed) {
      // The text is read twice, once into `level` and once into `fresh`, and each read logs every
      // problem. The wrong-types row has 6 problems and so expects 12 errors.
      EXPECT_EQ(log.ErrorCount(), 2u * static_cast<size_t>(c.problems));
      ASSERT_TRUE(fresh.has_value());
      c.check(*fresh);
    } else {
      // Nothing is read: the record stays as it was, and there is no fresh one.
      EXPECT_EQ(level.levelName, "before");
      EXPECT_FALSE(fresh.has_value());
    }
    // "[]" belongs here as well: it is valid JSON, but a level must be an object, so it ends as
    // kMalformed with one problem. Empty text is a separate outcome and stays silent.
    if (c.outcome == ParseOutcome::kMalformed) {
      EXPECT_TRUE(log.ContainsError("[Json]Level: "));
    } else if (c.outcome == ParseOutcome::kEmpty) {
      EXPECT_EQ(log.ErrorCount(), 0u);
    }
  }
}

TEST(LevelFile, WrongTypesAreLoggedWithWhereTheyStand) {
  LogCapture log;
  ReadLevel(R"({"platform":[{"x":1},{"rotationZ":"tilted"}]})");
  // The path uses zero-based indexes, so platform[1] is the second element. The message also
  // quotes the rejected value, and the match covers its full wording.
  EXPECT_TRUE(
      log.ContainsError("[Json]Level: \"platform[1].rotationZ\" should be a finite number but is \"tilted\"; "
                        "it keeps its default"));
}

// The thirteen are levelName, six object lists and six bottle lists. Empty lists are written as []
// and not left out.
TEST(LevelFile, AnEmptyLevelIsWrittenWithAllThirteenMembers) {
  EXPECT_EQ(WriteLevel(Level{}),
            R"({"levelName":"","star":[],"platform":[],"teleport":[],"winds":[],"gates":[],"bouncies":[],)"
            R"("wine":[],"soda":[],"coke":[],"milk":[],"energy":[],"spray":[]})");
}

// Compares the whole text, so member order and number format are fixed as well as values. Floats
// keep a decimal part (1 becomes 1.0) and use short digits (0.9f becomes 0.9), while integers such
// as type have none.
TEST(LevelFile, WritesEveryRecordInFileOrderOnOneLine) {
  Level level;
  level.levelName = LevelName(7);
  Star star;
  star.isStar = true;
  star.x = 1;
  star.y = -2.5f;
  star.scaleX = star.scaleY = 0.9f;
  star.speed = {1.5f, 0};
  star.timeMoving = 2;
  level.star.push_back(star);
  Platform platform;
  platform.scaleX = 3;
  platform.scaleY = 0.4f;
  platform.rotationZ = -7.25f;
  platform.speedRotate = 3;
  platform.maxRotate = 60;
  level.platform.push_back(platform);
  TeleportObjectData teleport;
  teleport.inputObject = {{-2.75f, 4.1f}, {0, 0, 90}};
  teleport.outputObject = {{2.6f, -3.35f}, {0, 0, 270}};
  level.teleport.push_back(teleport);
  level.winds.push_back({{0.5f, -1.25f}, {1.5f, 3}, {0, 0, 0}});
  // isDoorOn is left alone here, so the "true" in the expected text comes from the default.
  GateData gate;
  gate.doorTransform.scale = {1, 2.5f};
  level.gates.push_back(gate);
  level.bouncies.push_back({});
  Bottle spray;
  spray.type = 1;
  // Positional order is r, g, b, x, y, scaleX, scaleY, then the three rotations; reordering the
  // struct's fields would shift these values silently.
  spray.lid = {1, 0.8f, 0.2f, 0, 0, 0.36f, 0.3f, 0, 0, 0};
  spray.bottleBody.x = 2.2f;
  spray.bottleBody.sx = -1;
  spray.bottleBody.sy = 1;
  spray.bottleBody.scaleX = 0.8f;
  spray.bottleBody.scaleY = 1.9f;
  // The three flags combine to 7, the number expected in the text. freezeZ is a separate member
  // and has to be set on its own.
  spray.bottleBody.freezeConstraints =
      BottleBody::kFreezePositionX | BottleBody::kFreezePositionY | BottleBody::kFreezeRotation;
  spray.bottleBody.freezeZ = true;
  level.spray.push_back(spray);

  // Stands for each transform left at its defaults. The door's transform is spelled out below
  // because its scale differs.
  const std::string zeroTransform =
      R"({"position":{"x":0.0,"y":0.0},"scale":{"x":0.0,"y":0.0},"rotate":{"x":0.0,"y":0.0,"z":0.0}})";
  const std::string expected =
      R"({"levelName":"level7",)"
      R"("star":[{"isStar":true,"type":0,"r":0.0,"g":0.0,"b":0.0,"x":1.0,"y":-2.5,"scaleX":0.9,"scaleY":0.9,)"
      R"("rotationX":0.0,"rotationY":0.0,"rotationZ":0.0,"speed":{"x":1.5,"y":0.0},"timeMoving":2.0}],)"
      R"("platform":[{"r":0.0,"g":0.0,"b":0.0,"x":0.0,"y":0.0,"scaleX":3.0,"scaleY":0.4,"rotationX":0.0,)"
      R"("rotationY":0.0,"rotationZ":-7.25,"speed":{"x":0.0,"y":0.0},"timeMoving":0.0,"speedRotate":3.0,)"
      R"("maxRotate":60.0}],)"
      R"("teleport":[{"inputObject":{"postition":{"x":-2.75,"y":4.1},"angle":{"x":0.0,"y":0.0,"z":90.0}},)"
      R"("outputObject":{"postition":{"x":2.6,"y":-3.35},"angle":{"x":0.0,"y":0.0,"z":270.0}}}],)"
      R"("winds":[{"position":{"x":0.5,"y":-1.25},"scale":{"x":1.5,"y":3.0},"rotate":{"x":0.0,"y":0.0,"z":0.0}}],)"
      R"("gates":[{"gateTransform":)" +
      zeroTransform + R"(,"buttonTransform":)" + zeroTransform +
      R"(,"doorTransform":{"position":{"x":0.0,"y":0.0},"scale":{"x":1.0,"y":2.5},"rotate":{"x":0.0,"y":0.0,"z":0.0}},)"
      R"("parentButtonTransform":)" +
      zeroTransform +
      R"(,"isDoorOn":true}],)"
      R"("bouncies":[{"transform":)" +
      zeroTransform +
      R"(}],)"
      R"("wine":[],"soda":[],"coke":[],"milk":[],"energy":[],)"
      R"("spray":[{"type":1,"lid":{"r":1.0,"g":0.8,"b":0.2,"x":0.0,"y":0.0,"scaleX":0.36,"scaleY":0.3,)"
      R"("rotationX":0.0,"rotationY":0.0,"rotationZ":0.0},"bottleBody":{"r":0.0,"g":0.0,"b":0.0,"x":2.2,)"
      R"("y":0.0,"sx":-1.0,"sy":1.0,"scaleX":0.8,"scaleY":1.9,"rotationX":0.0,"rotationY":0.0,"rotationZ":0.0,)"
      R"("force":0.0,"freezeConstraints":7,"freezeZ":true}}]})";
  EXPECT_EQ(WriteLevel(level), expected);
  // The same text must also read back to an equal record, so a value the writer and reader treat
  // differently shows up here. A failed read gives an empty optional, which never equals a level.
  EXPECT_EQ(ReadLevel(expected), level);
}

TEST(LevelFile, TheSampleLevelReadsFully) {
  LogCapture log;
  const std::optional<Level> level = ReadLevel(ReadFixture("level12.txt"));
  ASSERT_TRUE(level.has_value());
  EXPECT_EQ(log.ErrorCount(), 0u);
  EXPECT_EQ(level->levelName, "level12");
  EXPECT_EQ(level->star.size(), 14u);
  EXPECT_EQ(level->platform.size(), 10u);
  EXPECT_EQ(level->teleport.size(), 2u);
  EXPECT_EQ(level->winds.size(), 2u);
  EXPECT_EQ(level->gates.size(), 2u);
  EXPECT_EQ(level->bouncies.size(), 2u);
  // BottleCount adds up the bottle lists, so this covers the kinds that are not checked one by
  // one.
  EXPECT_EQ(level->BottleCount(), 8u);
  EXPECT_EQ(level->teleport[0].inputObject.postition, (Vector2Data{-2.75f, 4.1f}));
  EXPECT_EQ(level->teleport[0].outputObject.angle, (Vector3Data{0, 0, 270}));
  EXPECT_FALSE(level->gates[1].isDoorOn);
  EXPECT_EQ(level->gates[1].buttonTransform.rotate.z, 180.0f);
  ASSERT_EQ(level->spray.size(), 1u);
  EXPECT_EQ(level->spray[0].bottleBody.sx, -1.0f);
  EXPECT_EQ(level->spray[0].bottleBody.freezeConstraints, 7);
  EXPECT_TRUE(level->spray[0].bottleBody.freezeZ);
  EXPECT_EQ(level->coke[1].bottleBody.rotationZ, 90.0f);
  int stars = 0;
  // isStar adds 1 when true. Of the 14 records in the star list 11 have it set, so the list's size
  // is not the number of stars.
  for (const Star& star : level->star) stars += star.isStar;
  EXPECT_EQ(stars, 11);
}

TEST(LevelFile, WritingAndReadingBackKeepsEveryValue) {
  const std::optional<Level> level = ReadLevel(ReadFixture("level12.txt"));
  ASSERT_TRUE(level.has_value());
  const std::string written = WriteLevel(*level);
  EXPECT_EQ(written.find('\n'), std::string::npos);
  // Holds because no string in the sample contains a space; a level name with one would fail this
  // check although the output was still compact.
  EXPECT_EQ(written.find(' '), std::string::npos);
  const std::optional<Level> back = ReadLevel(written);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, *level);
  // Writing the reread level gives identical text, so repeated saves don't drift through rounding.
  EXPECT_EQ(WriteLevel(*back), written);
  // The derived vector members of the sample are not written.
  EXPECT_EQ(written.find("magnitude"), std::string::npos);
}

// A collider height of 1.0 is drawn at 1.2, and the conversion back must undo exactly that. Saving
// the drawn height unconverted would make the platform grow with every save.
TEST(LevelFile, PlatformSizesSurviveASaveThroughTheSpriteHeight) {
  Platform platform;
  platform.scaleY = 1.0f;
  EXPECT_FLOAT_EQ(platform.SpriteHeight(), 1.2f);
  // The writer stores the drawn height minus the extra; the reader gets the collider size back.
  Level level;
  Platform saved;
  saved.scaleY = Platform::ScaleYFromSpriteHeight(platform.SpriteHeight());
  level.platform.push_back(saved);
  const std::optional<Level> back = ReadLevel(WriteLevel(level));
  ASSERT_TRUE(back.has_value());
  // Compared exactly, unlike the height above: neither the conversion nor the trip through text
  // may leave a rounding error for this size.
  EXPECT_EQ(back->platform[0].scaleY, 1.0f);
}

// Numbers are not padded with zeros, and a level's file name is its level name plus ".txt".
TEST(LevelFile, FileNames) {
  EXPECT_EQ(LevelFileName(12), "level12.txt");
  EXPECT_EQ(LevelFileName(1), "level1.txt");
  EXPECT_EQ(LevelName(80), "level80");
  EXPECT_EQ(kLevelIndexFileName, "leveldata.txt");
}

TEST(LevelFile, TheLevelIndex) {
  const std::optional<LevelData> index = ReadLevelData(ReadFixture("leveldata.txt"));
  ASSERT_TRUE(index.has_value());
  EXPECT_EQ(index->levels, 80);
  // The index reader is as lenient as the level reader: the name's case is folded and a number in
  // a string is accepted.
  EXPECT_EQ(ReadLevelData(R"({"Levels":"120"})")->levels, 120);
  // An object without the member is a successful read with 0 levels, whereas unreadable text gives
  // no value, so callers can tell the two apart.
  EXPECT_EQ(ReadLevelData("{}")->levels, 0);
  EXPECT_EQ(WriteLevelData({80}), R"({"levels":80})");
  LogCapture log;
  EXPECT_FALSE(ReadLevelData("").has_value());
  EXPECT_FALSE(ReadLevelData("levels=80").has_value());
  EXPECT_TRUE(log.ContainsError("[Json]LevelData: not valid JSON"));
}

}  // namespace
}  // namespace capshot
