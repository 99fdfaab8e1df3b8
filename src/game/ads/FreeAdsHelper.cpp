/*
 * Works out the wait for free gems from a stored timestamp and a clock that can be replaced.
 */
#include "game/ads/FreeAdsHelper.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/Singleton.h"
#include "game/core/Logger.h"
#include "game/core/OfflineData.h"
#include "game/core/Utils.h"

namespace capshot {

namespace {
struct FreeAdsClock : engine::Singleton<FreeAdsClock> {
  FreeAdsHelper::Clock clock;
};

std::int64_t StoredTime() {
  const std::string text = OfflineData::GetString(FreeAdsHelper::LAST_TIME_FREE_COIN, "");
  if (text.empty()) return 0;
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [last, ec] = std::from_chars(text.data(), end, value);
  // The whole text must be a number: "123abc" stops early and is refused.
  if (ec != std::errc() || last != end) {
    Logger::Error("Unreadable LAST_TIME_FREE_COINT \"" + text + "\": free gems are open", "[FreeAds]");
    return 0;
  }
  return value;
}
}  // namespace

void FreeAdsHelper::SetClock(Clock clock) { FreeAdsClock::Instance().clock = std::move(clock); }

std::int64_t FreeAdsHelper::Now() {
  const Clock& clock = FreeAdsClock::Instance().clock;
  return clock ? clock() : Utils::GetTimeStamp();
}

long long FreeAdsHelper::GetWaitingTimeForFreeGem() {
  // Milliseconds become seconds here. A collect 3600000 ms ago leaves 86400 - 3600 = 82800; one
  // stamped 5000 ms ahead gives 86405, which min cuts to 86400.
  const long long elapsed = (Now() - StoredTime()) / 1000;
  return std::min(waitingTime, waitingTime - elapsed);
}

void FreeAdsHelper::OnResetTime() { OfflineData::SetString(LAST_TIME_FREE_COIN, std::to_string(Now())); }

}  // namespace capshot
