#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace capshot {

// When a Facebook button was last offered on the end screen: "FACEBOOK_SHOWING_PERDAY", the UTC epoch
// seconds as decimal text. A Facebook offer is due again one day (86400 seconds) after it. A stamp
// ahead of the clock counts as none (the clock was set back, or the stamp came from elsewhere), so it
// can never block the offer for longer than a day.
//
// Older installations stored the local date and time as text ("MM/dd/yyyy HH:mm:ss"). Such a stamp is
// read once, taken as UTC (a few hours either way at most), and rewritten as epoch seconds; text that
// reads as neither counts as none and is replaced by the next showing.
class FacebookDailyStamp {
 public:
  static constexpr const char* kKey = "FACEBOOK_SHOWING_PERDAY";
  static constexpr std::int64_t kDaySeconds = 86400;

  // True when no stamp is stored (or none that counts) or a day has passed since it.
  static bool IsDue();
  // Stores now.
  static void Record();
  // The stored stamp as epoch seconds, after the old form was converted; none when it does not count.
  static std::optional<std::int64_t> Stored();

  // "12/25/2026 07:49:19" → epoch seconds (taken as UTC); none when it is not that form or no real
  // date and time.
  static std::optional<std::int64_t> ParseOldForm(const std::string& text);

  // UTC epoch seconds: the system clock unless a test sets another (kept per world).
  using Clock = std::function<std::int64_t()>;
  static void SetClock(Clock clock);
  static std::int64_t Now();
};

}  // namespace capshot
