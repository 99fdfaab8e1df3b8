/*
 * Keeps the tuning table behind a shared pointer to constant data. Every change swaps the pointer
 * and leaves the old table untouched, so rows already handed out keep their values.
 */
#include "game/levels/PhysicTable.h"

#include <utility>

#include "engine/core/Log.h"

namespace capshot {

PhysicTable::PhysicTable() : table_(std::make_shared<const capshot::DataPhysic>()) {}

DataPhysicPtr PhysicTable::DataPhysic() {
  if (!table_ || table_->data.empty()) ForceInitPhysicData();
  return table_;
}

void PhysicTable::ForceInitPhysicData() {
  std::optional<capshot::DataPhysic> parsed = ReadDataPhysic(kDefaultPhysicText);
  if (!parsed) {
    // Cannot happen with the shipped text; the level manager waits for rows and reports it.
    engine::Log(engine::LogLevel::Error, "[Physicinfo]", "the built-in physics table could not be read");
    // An empty table keeps the pointer non-null; having no rows, it makes the next DataPhysic()
    // parse again.
    parsed.emplace();
  }
  table_ = std::make_shared<const capshot::DataPhysic>(std::move(*parsed));
}

void PhysicTable::InitPhysicData(DataPhysicPtr data) { table_ = std::move(data); }

void PhysicTable::InitPhysicData(capshot::DataPhysic data) {
  table_ = std::make_shared<const capshot::DataPhysic>(std::move(data));
}

}  // namespace capshot
