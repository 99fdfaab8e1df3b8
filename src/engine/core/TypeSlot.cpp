/*
 * Numbers types from zero in order of first request, with one locked table for all threads.
 */
#include "engine/core/TypeSlot.h"

#include <mutex>
#include <unordered_map>

namespace engine {

std::size_t TypeSlots::Of(std::type_index type) {
  static std::mutex lock;
  static std::unordered_map<std::type_index, std::size_t> slots;
  std::lock_guard<std::mutex> guard(lock);
  // A type already present keeps its number, since try_emplace then inserts nothing.
  return slots.try_emplace(type, slots.size()).first->second;
}

}  // namespace engine
