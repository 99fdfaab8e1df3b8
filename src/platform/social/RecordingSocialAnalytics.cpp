/*
 * Counts initialisations and either completes them inside Initialize or queues their callbacks
 * until CompleteInitialization runs them.
 */
#include "platform/social/RecordingSocialAnalytics.h"

namespace platform {

void RecordingSocialAnalytics::Initialize(std::function<void()> onInitialized) {
  ++initializeCalls;
  if (completeInitAtOnce) {
    initialized = true;
    if (onInitialized) onInitialized();
    return;
  }
  pending_.push_back(std::move(onInitialized));
}

bool RecordingSocialAnalytics::CompleteInitialization() {
  if (pending_.empty()) return false;
  initialized = true;
  // The queue is emptied first, so a callback that calls Initialize again adds to a fresh list.
  auto waiting = std::move(pending_);
  pending_.clear();
  for (auto& done : waiting)
    if (done) done();
  return true;
}

}  // namespace platform
