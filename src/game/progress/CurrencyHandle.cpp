#include "game/progress/CurrencyHandle.h"

#include <limits>

namespace capshot {

void CurrencyHandle::SetCurrencyValue(CurrencyEnum::Type type, int amount) {
  // Saturate instead of wrapping: a wrapped balance would turn a rich player into a poor one.
  long long sum = static_cast<long long>(currencyInfo[type]) + amount;
  if (sum > std::numeric_limits<int>::max()) sum = std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) sum = std::numeric_limits<int>::min();
  currencyInfo[type] = static_cast<int>(sum);
}

int CurrencyHandle::GetCurrencyValue(CurrencyEnum::Type type) const {
  int value = RawValue(type);
  return value > 0 ? value : 0;
}

int CurrencyHandle::RawValue(CurrencyEnum::Type type) const {
  auto it = currencyInfo.find(type);
  return it == currencyInfo.end() ? 0 : it->second;
}

}  // namespace capshot
