// The Facebook buttons' day rule on a real preferences file: epoch seconds, a stamp from the future,
// the old date-time text read once, and text that is neither.
#include "game/play/FacebookDailyStamp.h"

#include <gtest/gtest.h>

#include <optional>

#include "game/core/OfflineData.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"

namespace {

using namespace capshot;
using Stamp = FacebookDailyStamp;

constexpr std::int64_t kStampNow = 1'798'185'600;  // 2026-12-25 08:00:00 UTC

struct StampCase {
  std::optional<std::string> stored;  // none: no key
  bool due;
  std::optional<std::string> keptAs;  // what is stored after reading (unchanged when none)
};

TEST(FacebookDailyStampTest, AStampCountsForOneDayAndOnlyWhenItIsNotAheadOfTheClock) {
  test::GameWorld game;
  Stamp::SetClock([] { return kStampNow; });
  const std::vector<StampCase> cases = {
      {std::nullopt, true, std::nullopt},
      {"", true, std::nullopt},
      {"1798185600", false, std::nullopt},  // this very second
      {"1798099201", false, std::nullopt},  // not quite a day ago
      {"1798070400", true, std::nullopt},   // a day and 8 hours ago
      {"1798185660", true, std::nullopt},   // a minute in the future: none
      {"4102444800", true, std::nullopt},   // the year 2100: none
      // The old local text form: read once as UTC and kept as seconds from then on.
      {"12/25/2026 06:00:00", false, std::string("1798178400")},
      {"12/23/2026 06:00:00", true, std::string("1798005600")},
      {"12/26/2026 06:00:00", true, std::string("1798264800")},  // ahead of the clock
      // Neither form: counts as none and is left for the next showing to replace.
      {"yesterday", true, std::nullopt},
      {"13/45/2026 25:00:00", true, std::nullopt},
      {"-5", true, std::nullopt},
      {"12/25/2026 06:00:00 PM", true, std::nullopt},
  };
  for (const StampCase& c : cases) {
    SCOPED_TRACE(c.stored.value_or("(absent)"));
    if (c.stored)
      OfflineData::SetString(Stamp::kKey, *c.stored);
    else
      OfflineData::DeleteKey(Stamp::kKey);
    EXPECT_EQ(Stamp::IsDue(), c.due);
    const std::string kept = OfflineData::GetString(Stamp::kKey, "");
    EXPECT_EQ(kept, c.keptAs ? *c.keptAs : c.stored.value_or(""));
  }
}

TEST(FacebookDailyStampTest, RecordingStoresTheClocksSecondsAndSurvivesARestart) {
  test::GameWorld game;
  Stamp::SetClock([] { return kStampNow; });
  Stamp::Record();
  game.ReopenPreferences();
  EXPECT_EQ(OfflineData::GetString(Stamp::kKey, ""), std::to_string(kStampNow));
  EXPECT_FALSE(Stamp::IsDue());
  Stamp::SetClock([] { return kStampNow + 86400; });
  EXPECT_FALSE(Stamp::IsDue());  // exactly a day: not yet later than it
  Stamp::SetClock([] { return kStampNow + 86401; });
  EXPECT_TRUE(Stamp::IsDue());
}

TEST(FacebookDailyStampTest, UnreadableTextIsLoggedWithoutItsContent) {
  test::GameWorld game;
  test::LogCapture log;
  OfflineData::SetString(Stamp::kKey, "secret-looking-text");
  EXPECT_TRUE(Stamp::IsDue());
  EXPECT_TRUE(log.Contains("Unreadable FACEBOOK_SHOWING_PERDAY"));
  EXPECT_FALSE(log.Contains("secret-looking-text"));
}

}  // namespace
