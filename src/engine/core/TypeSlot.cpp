#include "engine/core/TypeSlot.h"

#include <unordered_map>

namespace engine {

std::size_t TypeSlots::Of(std::type_index type) {
  static std::unordered_map<std::type_index, std::size_t> slots;
  return slots.try_emplace(type, slots.size()).first->second;
}

}  // namespace engine
