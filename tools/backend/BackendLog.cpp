/*
 * One function-local mutex, shared by all callers, is held through each engine call.
 */
#include "backend/BackendLog.h"

#include <mutex>

namespace backend {

void Log(engine::LogLevel level, std::string_view message) {
  static std::mutex mutex;
  std::lock_guard lock(mutex);
  engine::Log(level, "[Backend]", message);
}

}  // namespace backend
