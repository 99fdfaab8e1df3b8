#include "engine/core/ComponentType.h"

#include <deque>

namespace engine {

namespace {
struct Table {
  ComponentTypes::Slot next = 1;              // 0 is "added without its type"
  std::deque<std::vector<std::int8_t>> rows;  // a deque: a row stays where it is as rows are added
};
Table& TheTable() {
  static Table table;
  return table;
}
}  // namespace

ComponentTypes::Slot ComponentTypes::NextSlot() { return TheTable().next++; }

std::vector<std::int8_t>& ComponentTypes::Row(Slot query) {
  Table& t = TheTable();
  if (query >= t.rows.size()) t.rows.resize(query + 1);
  return t.rows[query];
}

}  // namespace engine
