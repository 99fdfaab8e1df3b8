/*
 * Checks how a row of the physics table is found by position, by a kind word, or by a position
 * worked out from a body name. GetPhysicInfo and GetPhysicValue answer a miss, or a null table,
 * with a fresh row, so callers get something to read. The position lookup logs its miss and the
 * word lookup stays silent. The material functions return nullopt instead.
 */
#include "game/levels/PhysicLookup.h"

#include <gtest/gtest.h>

#include "support/LogCapture.h"

namespace capshot {
namespace {

using capshot::test::LogCapture;

// Builds a new table on each call, so no test sees another's. The dereference relies on the
// built-in text parsing, as an empty optional must not be dereferenced.
DataPhysicPtr DefaultTable() {
  return std::make_shared<const DataPhysic>(*ReadDataPhysic(kDefaultPhysicText));
}

TEST(PhysicLookup, ByPosition) {
  const DataPhysicPtr table = DefaultTable();
  LogCapture log;
  EXPECT_EQ(GetPhysicInfo(table, 0)->name, "wine");
  EXPECT_EQ(GetPhysicInfo(table, 7)->name, "sprayleft");
  // A negative position is raised to 0 and not treated as a miss, so -5 gives the first row
  // without a log line.
  EXPECT_EQ(GetPhysicInfo(table, -5)->name, "wine");
  // The row is the table's own, not a copy.
  EXPECT_EQ(GetPhysicInfo(table, 3).get(), &table->data[3]);
  EXPECT_TRUE(log.Lines().empty());
}

TEST(PhysicLookup, PastTheEndGivesAFreshRowAndALogLine) {
  const DataPhysicPtr table = DefaultTable();
  LogCapture log;
  const PhysicRow row = GetPhysicInfo(table, 8);
  ASSERT_TRUE(row);
  EXPECT_EQ(*row, PhysicInfos{});
  EXPECT_EQ(row->gravityScale, 3.0f);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Important);
  EXPECT_EQ(log.Lines()[0].tag, "[Physicinfo]");
  EXPECT_EQ(log.Lines()[0].message, "GetPhysicInfo bug:8");
  EXPECT_EQ(table->data.size(), 8u);  // nothing added

  log.Clear();
  // Without a table even position 0 is past the end. The log says 0 and not -2, so the position is
  // raised before the bounds are checked.
  EXPECT_EQ(*GetPhysicInfo(nullptr, -2), PhysicInfos{});
  EXPECT_TRUE(log.Contains("[Physicinfo]GetPhysicInfo bug:0"));
}

struct WordCase {
  const char* word;
  const char* row;  // "" for a fresh row
};

TEST(PhysicLookup, ByKindWordTheLastMatchWins) {
  const DataPhysicPtr table = DefaultTable();
  // A row matches when its name contains the word, with the same letter case. "left" fits three
  // rows and ends on sprayleft, while "winery" fits none, since no row name contains it.
  const WordCase cases[] = {
      {"wine", "wine"},
      {"soda", "soda"},
      {"milk", "milk"},
      {"coke", "cokeright"},
      {"energy", "energyright"},
      {"spray", "sprayleft"},
      {"left", "sprayleft"},
      {"cokeleft", "cokeleft"},
      {"beer", ""},
      {"Wine", ""},
      {"winery", ""},
  };
  LogCapture log;
  for (const WordCase& c : cases) {
    const PhysicRow row = GetPhysicValue(table, c.word);
    ASSERT_TRUE(row) << c.word;
    EXPECT_EQ(row->name, c.row) << c.word;
    if (*c.row == '\0') {
      EXPECT_EQ(*row, PhysicInfos{}) << c.word;
    }
  }
  EXPECT_TRUE(log.Lines().empty());  // a word without a row is not a fault
  EXPECT_EQ(*GetPhysicValue(nullptr, "wine"), PhysicInfos{});
}

struct BodyNameCase {
  const char* objectName;
  int index;
};

TEST(PhysicLookup, RowPositionFromTheBodyName) {
  // Letter case is ignored and the word may stand anywhere in the name. Coke, energy and spray
  // need a side, and both spray sides give row 7. If two words fit, a fixed order decides and not
  // their place in the name: CokeRightCokeLeft gives 3.
  const BodyNameCase cases[] = {
      {"WineBottle", 0},
      {"soda_body", 1},
      {"Milk (1)", 2},
      {"CokeLeft", 3},
      {"CokeRight02", 4},
      {"EnergyLeft", 5},
      {"energyright", 6},
      {"SprayLeft", 7},
      {"SprayRight (3)", 7},
      {"CokeRightCokeLeft", 3},
      {"EnergyRight-EnergyLeft", 5},
      {"coke", -1},
      {"Energy", -1},
      {"Spray", -1},
      {"Lid", -1},
      {"", -1},
      {"WINE_soda", 0},
  };
  for (const BodyNameCase& c : cases)
    EXPECT_EQ(PhysicIndexForBodyName(c.objectName), c.index) << c.objectName;
}

TEST(PhysicLookup, SharedMaterialValues) {
  const DataPhysic table = *DefaultTable();
  EXPECT_EQ(BottleMaterialValues(table, "wine"), (MaterialValues{0.1f, 1.0f}));
  EXPECT_EQ(CapMaterialValues(table, "wine"), (MaterialValues{0.25f, 0.05f}));
  // nullopt tells a missing row apart from a row whose values are 0.
  EXPECT_EQ(BottleMaterialValues(table, "Glass"), std::nullopt);

  // Rows that differ: "coke" matches both can rows and ends with the right one.
  DataPhysic edited = table;
  edited.data[3].bottleBounciness = 0.3f;
  edited.data[4].bottleBounciness = 0.6f;
  edited.data[4].capFriction = 0.9f;
  EXPECT_EQ(BottleMaterialValues(edited, "coke"), (MaterialValues{0.6f, 1.0f}));
  EXPECT_EQ(CapMaterialValues(edited, "coke"), (MaterialValues{0.25f, 0.9f}));
  EXPECT_EQ(BottleMaterialValues(edited, "cokeleft"), (MaterialValues{0.3f, 1.0f}));

  EXPECT_EQ(BottleMaterial(edited.data[4]), (MaterialValues{0.6f, 1.0f}));
  EXPECT_EQ(CapMaterial(edited.data[4]), (MaterialValues{0.25f, 0.9f}));
  EXPECT_EQ(BottleMaterialValues(DataPhysic{}, "wine"), std::nullopt);
}

}  // namespace
}  // namespace capshot
