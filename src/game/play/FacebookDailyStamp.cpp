/*
 * Keeps the time of the last Facebook offer as text in the offline data and answers whether a day
 * has passed. IsDue reads through Stored, which accepts epoch seconds or the older date form, and
 * compares with Now; Record overwrites the stamp with Now. Asking can therefore write too, when an
 * old stamp is converted.
 */
#include "game/play/FacebookDailyStamp.h"

#include <charconv>
#include <chrono>
#include <cstdio>

#include "engine/core/Singleton.h"
#include "game/core/Logger.h"
#include "game/core/OfflineData.h"

namespace capshot {

namespace {
constexpr const char* kFacebookDailyStampTag = "[EndOffers]";

// An empty clock means the system clock is used, so setting an empty function undoes an earlier
// SetClock.
struct StampClock : engine::Singleton<StampClock> {
  FacebookDailyStamp::Clock clock;
};

std::optional<std::int64_t> ParseSeconds(const std::string& text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [last, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be one number that fits and is not negative. An old stamp such as
  // "12/25/2026 07:49:19" stops at the first slash and is refused here, which leaves it to
  // ParseOldForm.
  if (ec != std::errc() || last != end || value < 0) return std::nullopt;
  return value;
}
}  // namespace

void FacebookDailyStamp::SetClock(Clock clock) { StampClock::Instance().clock = std::move(clock); }

std::int64_t FacebookDailyStamp::Now() {
  const Clock& clock = StampClock::Instance().clock;
  if (clock) return clock();
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::optional<std::int64_t> FacebookDailyStamp::ParseOldForm(const std::string& text) {
  if (text.size() != 19) return std::nullopt;
  int month = 0, day = 0, year = 0, hour = 0, minute = 0, second = 0;
  char tail = 0;
  // The last %c is there to fail: anything after the seconds makes the count 7 instead of 6.
  if (std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%c", &month, &day, &year, &hour, &minute, &second,
                  &tail) != 6)
    return std::nullopt;
  using namespace std::chrono;
  const year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                            std::chrono::day(static_cast<unsigned>(day))};
  // The calendar check refuses dates such as 02/30, which fit the pattern but do not exist.
  if (!date.ok() || hour > 23 || minute > 59 || second > 59 || year < 1970) return std::nullopt;
  // Example: "01/02/1970 03:04:05" is 1 day, so 86400 + 10800 + 240 + 5 = 97445.
  return sys_days(date).time_since_epoch().count() * kDaySeconds + hour * 3600 + minute * 60 + second;
}

std::optional<std::int64_t> FacebookDailyStamp::Stored() {
  const std::string text = OfflineData::GetString(kKey, "");
  if (text.empty()) return std::nullopt;
  if (std::optional<std::int64_t> seconds = ParseSeconds(text)) return seconds;
  if (std::optional<std::int64_t> old = ParseOldForm(text)) {
    // Read once: from now on it is kept in the new form.
    OfflineData::SetString(kKey, std::to_string(*old));
    return old;
  }
  Logger::Error("Unreadable FACEBOOK_SHOWING_PERDAY (" + std::to_string(text.size()) +
                    " characters): counted as never shown",
                kFacebookDailyStampTag);
  return std::nullopt;
}

bool FacebookDailyStamp::IsDue() {
  const std::optional<std::int64_t> stamp = Stored();
  if (!stamp) return true;
  const std::int64_t now = Now();
  if (*stamp > now) return true;  // from the future: counts as none
  // Strictly later than a full day: a stamp of 1000 is not yet due at 87400 but is at 87401.
  return now > *stamp + kDaySeconds;
}

void FacebookDailyStamp::Record() { OfflineData::SetString(kKey, std::to_string(Now())); }

}  // namespace capshot
