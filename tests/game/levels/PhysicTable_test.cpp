#include "game/levels/PhysicTable.h"

#include <gtest/gtest.h>

#include "game/levels/PhysicLookup.h"
#include "support/LogCapture.h"

namespace capshot {
namespace {

DataPhysic Rows(std::initializer_list<const char*> names) {
  DataPhysic table;
  for (const char* name : names) {
    PhysicInfos row;
    row.name = name;
    row.massBody = 10;
    table.data.push_back(row);
  }
  return table;
}

TEST(PhysicTable, StartsEmptyAndFillsFromTheBuiltInTableOnce) {
  PhysicTable holder;
  ASSERT_TRUE(holder.Held());
  EXPECT_TRUE(holder.Held()->data.empty());
  const DataPhysicPtr first = holder.DataPhysic();
  ASSERT_EQ(first->data.size(), 8u);
  EXPECT_EQ(first->data[0].name, "wine");
  EXPECT_EQ(holder.DataPhysic(), first);  // the same table on later calls
}

TEST(PhysicTable, ForceInitReplacesTheHeldTable) {
  PhysicTable holder;
  holder.InitPhysicData(Rows({"a", "b"}));
  const DataPhysicPtr before = holder.DataPhysic();
  EXPECT_EQ(before->data.size(), 2u);
  holder.ForceInitPhysicData();
  EXPECT_NE(holder.DataPhysic(), before);
  EXPECT_EQ(holder.DataPhysic()->data.size(), 8u);
}

TEST(PhysicTable, AReplacedTableIsWhatLaterLevelsSee) {
  PhysicTable holder;
  holder.InitPhysicData(Rows({"wine2", "soda2", "milk2"}));
  const DataPhysicPtr table = holder.DataPhysic();
  ASSERT_EQ(table->data.size(), 3u);
  // A soda bottle takes position 1: the new row.
  EXPECT_EQ(GetPhysicInfo(table, PhysicIndexForBodyName("Soda"))->name, "soda2");
  // A coke bottle takes position 3: past the end, the logged fresh row.
  capshot::test::LogCapture log;
  const PhysicRow coke = GetPhysicInfo(table, PhysicIndexForBodyName("CokeLeft"));
  EXPECT_EQ(*coke, PhysicInfos{});
  EXPECT_TRUE(log.Contains("[Physicinfo]GetPhysicInfo bug:3"));
}

TEST(PhysicTable, AnEmptyOrMissingTableIsReplacedByTheBuiltInOne) {
  PhysicTable holder;
  holder.InitPhysicData(DataPhysic{});
  EXPECT_TRUE(holder.Held()->data.empty());  // held as given
  EXPECT_EQ(holder.DataPhysic()->data.size(), 8u);
  holder.InitPhysicData(DataPhysicPtr{});
  EXPECT_FALSE(holder.Held());
  ASSERT_TRUE(holder.DataPhysic());
  EXPECT_EQ(holder.DataPhysic()->data.size(), 8u);
}

// Controllers of the running level keep their rows when the table is swapped for the next level.
TEST(PhysicTable, RowsOutliveTheTableTheyCameFrom) {
  PhysicTable holder;
  PhysicRow wine = GetPhysicInfo(holder.DataPhysic(), 0);
  PhysicRow coke = GetPhysicValue(holder.DataPhysic(), "coke");
  holder.InitPhysicData(Rows({"other"}));
  EXPECT_EQ(holder.DataPhysic()->data.size(), 1u);
  EXPECT_EQ(wine->name, "wine");
  EXPECT_EQ(wine->forceBody, 7500.0f);
  EXPECT_EQ(coke->name, "cokeright");
}

}  // namespace
}  // namespace capshot
