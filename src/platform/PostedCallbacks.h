#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Life.h"

namespace platform {

// The queue an SDK stand-in posts its callbacks to: the frame loop delivers them once due, in the
// order they were posted, so nothing answers inside the call that asked.
class PostedCallbacks {
 public:
  // `logTag` and `failurePrefix` must outlive every delivery (string literals).
  PostedCallbacks(const char* logTag, const char* failurePrefix)
      : logTag_(logTag), failurePrefix_(failurePrefix) {}

  std::size_t size() const { return queue_.size(); }

  // Queues `action` to run once the clock reaches `due`.
  void Post(double due, std::function<void()> action);
  // Runs the callbacks due by `now`; those posted meanwhile wait for the next delivery. A callback
  // may destroy the owner (and so this queue): the rest of the batch goes with it.
  void DeliverDue(double now, const engine::LifeToken& owner);

  // Wraps an action of `owner` for a screen or timer that may outlive it.
  static std::function<void()> Guarded(const engine::LifeToken& owner, std::function<void()> action);

 private:
  struct Pending {
    double due = 0;
    std::uint64_t seq = 0;
    std::function<void()> action;
  };
  const char* logTag_;
  const char* failurePrefix_;
  std::vector<Pending> queue_;
  std::uint64_t nextSeq_ = 0;
};

}  // namespace platform
