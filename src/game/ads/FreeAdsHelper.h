#pragma once

#include <cstdint>
#include <functional>

namespace capshot {

// The daily free gems timer: the time of the last collect is kept under "LAST_TIME_FREE_COINT" (Unix
// milliseconds as decimal text), and the next collect opens waitingTime seconds after it.
class FreeAdsHelper {
 public:
  static constexpr const char* LAST_TIME_FREE_COIN = "LAST_TIME_FREE_COINT";
  static constexpr long long waitingTime = 86400;  // seconds

  // Seconds left until the next free gems; 0 or less once they can be collected. An absent or
  // unreadable stored time counts as 0, so the first wait is already over; a stored time ahead of the
  // clock (the clock was set back) waits at most waitingTime.
  static long long GetWaitingTimeForFreeGem();
  // Stores now as the last collect.
  static void OnResetTime();

  // Unix milliseconds; Utils::GetTimeStamp unless a test sets another clock (kept per world).
  using Clock = std::function<std::int64_t()>;
  static void SetClock(Clock clock);
  static std::int64_t Now();
};

}  // namespace capshot
