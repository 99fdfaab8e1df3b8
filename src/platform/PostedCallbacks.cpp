/*
 * Keeps callbacks with a due time and runs them on a later call. DeliverDue moves the due ones out
 * of the queue before running any, so a callback can post more without disturbing the loop. A
 * standard exception is logged and the rest still run.
 */
#include "platform/PostedCallbacks.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace platform {

void PostedCallbacks::Post(double due, std::function<void()> action) {
  queue_.push_back({due, nextSeq_++, std::move(action)});
}

void PostedCallbacks::DeliverDue(double now, const engine::LifeToken& owner) {
  if (queue_.empty()) return;  // the usual frame: nothing posted
  std::vector<Pending> due;
  for (auto it = queue_.begin(); it != queue_.end();) {
    if (it->due <= now) {
      due.push_back(std::move(*it));
      it = queue_.erase(it);
    } else {
      ++it;
    }
  }
  // Earliest due first, then posting order: entries due at 2.0, 1.5 and 1.5 run as second, third,
  // first.
  std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.due != b.due ? a.due < b.due : a.seq < b.seq;
  });
  // Copied out: once the owner is gone, so is this queue.
  const engine::LifeToken life = owner;
  const char* const tag = logTag_;
  const char* const prefix = failurePrefix_;
  for (Pending& p : due) {
    // Checked before each callback, since the previous one may have ended the owner.
    if (!life->alive) return;
    try {
      if (p.action) p.action();
    } catch (const std::exception& e) {
      engine::Log(engine::LogLevel::Error, tag, std::string(prefix) + e.what());
    }
  }
}

std::function<void()> PostedCallbacks::Guarded(const engine::LifeToken& owner, std::function<void()> action) {
  // Holding its own copy of the token lets the check work after the owner is gone; the call then
  // does nothing.
  return [life = owner, action = std::move(action)] {
    if (life->alive && action) action();
  };
}

}  // namespace platform
