#include "engine/core/ComponentType.h"

#include <atomic>

namespace engine {

ComponentTypes::Slot ComponentTypes::NextSlot() {
  static std::atomic<Slot> next{1};  // 0 is "added without its type"
  return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace engine
