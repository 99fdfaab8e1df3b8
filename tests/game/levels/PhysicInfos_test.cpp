/*
 * Checks how the table of physics values is read from JSON and written back. ReadDataPhysic turns
 * the built-in text into rows that are compared field by field, and the raw text is then parsed
 * separately to pin its keys and the string form of its values. A small table from elsewhere
 * covers mixed value types, an unknown key, an empty row and the round trip through
 * WriteDataPhysic.
 */
#include "game/levels/PhysicInfos.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"

namespace capshot {
namespace {

// Expected rows fill these fields by position, so the order here must match them. Values shared by
// all eight rows are checked as constants in the loop instead.
struct Row {
  const char* name;
  float massBody, massCap, dragBody, dragCap, forceBody, forceCap, upVelocity, rightVelocity, angularVelocity;
};

TEST(PhysicInfos, TheBuiltInTableParsesIntoItsEightRows) {
  const Row expected[] = {
      {"wine", 7, 1.2f, 0, 0, 7500, 4400, 0, 0, 0},     {"soda", 4, 1.2f, 0, 0, 3800, 2000, 0, 0, 0},
      {"milk", 5, 1.2f, 0, 0, 4000, 1600, 0, 0, 0},     {"cokeleft", 6, 1, 0, 0, 1500, 0, 0, 30, 0},
      {"cokeright", 6, 1, 0, 0, 1500, 0, 0, -30, 0},    {"energyleft", 6, 1, 0, 0, 1500, 0, 20, 20, 0},
      {"energyright", 6, 1, 0, 0, 1500, 0, 20, -20, 0}, {"sprayleft", 6, 1, 0, 0, 1500, 0, 20, 20, 0},
  };
  capshot::test::LogCapture log;
  const std::optional<DataPhysic> table = ReadDataPhysic(kDefaultPhysicText);
  ASSERT_TRUE(table.has_value());
  EXPECT_EQ(log.ErrorCount(), 0u);
  // Asserted rather than expected, because the loop below would index past the end of a shorter
  // table.
  ASSERT_EQ(table->data.size(), 8u);
  for (size_t i = 0; i < 8; ++i) {
    SCOPED_TRACE(expected[i].name);
    const PhysicInfos& row = table->data[i];
    EXPECT_EQ(row.name, expected[i].name);
    EXPECT_EQ(row.massBody, expected[i].massBody);
    EXPECT_EQ(row.massCap, expected[i].massCap);
    EXPECT_EQ(row.dragBody, expected[i].dragBody);
    EXPECT_EQ(row.dragCap, expected[i].dragCap);
    EXPECT_EQ(row.forceBody, expected[i].forceBody);
    EXPECT_EQ(row.forceCap, expected[i].forceCap);
    EXPECT_EQ(row.upVelocity, expected[i].upVelocity);
    EXPECT_EQ(row.rightVelocity, expected[i].rightVelocity);
    EXPECT_EQ(row.angularVelocity, expected[i].angularVelocity);
    EXPECT_EQ(row.gravityScale, 3.0f);  // never stated in the table
    EXPECT_EQ(row.bottleBounciness, 0.1f);
    EXPECT_EQ(row.bottleFriction, 1.0f);
    EXPECT_EQ(row.capBounciness, 0.25f);
    EXPECT_EQ(row.capFriction, 0.05f);
  }
}

TEST(PhysicInfos, TheBuiltInTextStatesEveryValueAsAString) {
  // ordered_json keeps keys in the order of the text. The plain json type sorts them by name, and
  // the comparison with the key list would fail.
  const nlohmann::ordered_json text = nlohmann::ordered_json::parse(kDefaultPhysicText);
  ASSERT_EQ(text.size(), 1u);
  ASSERT_EQ(text["data"].size(), 8u);
  const std::vector<std::string> keys = {
      "name",          "massBody",   "massCap",       "dragBody",        "dragCap",          "forceBody",
      "forceCap",      "upVelocity", "rightVelocity", "angularVelocity", "bottleBounciness", "bottleFriction",
      "capBounciness", "capFriction"};
  for (const auto& row : text["data"]) {
    std::vector<std::string> found;
    for (const auto& item : row.items()) {
      found.push_back(item.key());
      EXPECT_TRUE(item.value().is_string()) << item.key();
    }
    EXPECT_EQ(found, keys);
    // JSON does not allow a number without a digit before the point, so ".25" can stand in the
    // text only as a string.
    EXPECT_EQ(row["capBounciness"], ".25");
    EXPECT_EQ(row["capFriction"], ".05");
  }
}

TEST(PhysicInfos, AFreshRowHasOnlyGravity) {
  const PhysicInfos row;
  EXPECT_TRUE(row.name.empty());
  EXPECT_EQ(row.gravityScale, 3.0f);
  // Apart from gravity, a number that a row leaves out is 0, so the 0.05 cap friction of the
  // built-in rows comes from their text.
  EXPECT_EQ(row.massBody, 0.0f);
  EXPECT_EQ(row.capFriction, 0.0f);
}

TEST(PhysicInfos, ATableFromElsewhereReadsLikeTheBuiltInOne) {
  // A bare number and a quoted one are both read, and the unknown key is passed over. The empty
  // object still makes a row of defaults, so later rows would keep their positions.
  const std::optional<DataPhysic> table =
      ReadDataPhysic(R"({"data":[{"name":"wine","massBody":8,"GravityScale":"2.5","unknown":1},{}]})");
  ASSERT_TRUE(table.has_value());
  ASSERT_EQ(table->data.size(), 2u);
  EXPECT_EQ(table->data[0].massBody, 8.0f);
  EXPECT_EQ(table->data[0].gravityScale, 2.5f);
  EXPECT_EQ(table->data[1], PhysicInfos{});
  const std::optional<DataPhysic> back = ReadDataPhysic(WriteDataPhysic(*table));
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, *table);

  capshot::test::LogCapture log;
  EXPECT_FALSE(ReadDataPhysic("{\"data\":[").has_value());
  EXPECT_TRUE(log.ContainsError("[Json]DataPhysic: not valid JSON"));
}

}  // namespace
}  // namespace capshot
