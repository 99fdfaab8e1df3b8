/*
 * Translates currency kinds to their names and back. FromName compares against Name, so each
 * spelling stands in one place and must match exactly, case included.
 */
#include "game/progress/CurrencyEnum.h"

namespace capshot {

std::string CurrencyEnum::Name(Type type) {
  switch (type) {
    case Type::Coins:
      return "Coins";
    case Type::Diamonds:
      return "Diamonds";
    case Type::Stars:
      return "Stars";
    case Type::Gems:
      return "Gems";
    case Type::BuyingStar:
      return "BuyingStar";
  }
  return {};
}

std::optional<CurrencyEnum::Type> CurrencyEnum::FromName(std::string_view name) {
  // A new kind has to be listed here too, or its name gives nullopt.
  for (Type t : {Type::Coins, Type::Diamonds, Type::Stars, Type::Gems, Type::BuyingStar})
    if (Name(t) == name) return t;
  return std::nullopt;
}

}  // namespace capshot
