#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace capshot {

// The currency kinds. Only Stars, Gems and BuyingStar carry a balance; the numbers are stored
// nowhere, but the names are part of the stored keys, so neither may change.
struct CurrencyEnum {
  enum class Type : int { Coins = 0, Diamonds = 1, Stars = 2, Gems = 3, BuyingStar = 4 };

  // "Coins", "Diamonds", "Stars", "Gems", "BuyingStar"; empty for a value outside the enumeration.
  static std::string Name(Type type);
  static std::optional<Type> FromName(std::string_view name);
};

}  // namespace capshot
