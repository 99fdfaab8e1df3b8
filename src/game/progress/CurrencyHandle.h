#pragma once

#include <map>

#include "game/progress/CurrencyEnum.h"

namespace capshot {

// What a balance holder offers to the code that changes balances.
class ICurrencyHandle {
 public:
  virtual ~ICurrencyHandle() = default;
  // Adds amount to the kind's balance (a kind not held yet starts at 0).
  virtual void SetCurrencyValue(CurrencyEnum::Type type, int amount) = 0;
  // The balance; 0 for a kind not held, and for a balance of 0 or below.
  virtual int GetCurrencyValue(CurrencyEnum::Type type) const = 0;
};

// The balances in memory, one per kind.
class CurrencyHandle : public ICurrencyHandle {
 public:
  void SetCurrencyValue(CurrencyEnum::Type type, int amount) override;
  int GetCurrencyValue(CurrencyEnum::Type type) const override;

  bool Contains(CurrencyEnum::Type type) const { return currencyInfo.contains(type); }
  // The balance as held, negative values included (0 for a kind not held).
  int RawValue(CurrencyEnum::Type type) const;

  std::map<CurrencyEnum::Type, int> currencyInfo;
};

}  // namespace capshot
