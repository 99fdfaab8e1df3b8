#pragma once

#include "game/levels/PhysicInfos.h"

namespace capshot {

// Holds the tuning table for the run (the level loader owns one). It starts empty and fills itself
// from the built-in text on first use; a table handed in later is seen by every level started after.
class PhysicTable {
 public:
  PhysicTable();

  // The held table; when it is missing or has no rows, the built-in one is parsed and installed first,
  // so the result has rows unless the built-in text itself cannot be read. Never null.
  DataPhysicPtr DataPhysic();

  // Parses the built-in text into a new table and holds it, dropping the previous one.
  void ForceInitPhysicData();

  // Holds `data` as it is, without checks (an empty or null table is replaced on the next DataPhysic()).
  void InitPhysicData(DataPhysicPtr data);
  void InitPhysicData(capshot::DataPhysic data);

  // The held table without filling it in.
  const DataPhysicPtr& Held() const { return table_; }

 private:
  DataPhysicPtr table_;
};

}  // namespace capshot
