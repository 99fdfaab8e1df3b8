#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "game/levels/Level.h"

namespace capshot {

// The six kinds of bottle a level holds. What each kind plays like is the kinds table
// (game/physics/BottleKinds.h); a level file knows a kind only by the name of its list.
enum class BottleKind { Wine, Soda, Milk, Coke, Energy, Spray };
inline constexpr std::size_t kBottleKindCount = 6;

// A kind as a level file spells it: the name of its list ("wine") and that list in a `Level`.
struct BottleKindList {
  BottleKind kind;
  std::string_view word;
  std::vector<Bottle> Level::*records;
};

// In the enum's order, which is also the order a level is built in.
inline constexpr std::array<BottleKindList, kBottleKindCount> kBottleKindLists{{
    {BottleKind::Wine, "wine", &Level::wine},
    {BottleKind::Soda, "soda", &Level::soda},
    {BottleKind::Milk, "milk", &Level::milk},
    {BottleKind::Coke, "coke", &Level::coke},
    {BottleKind::Energy, "energy", &Level::energy},
    {BottleKind::Spray, "spray", &Level::spray},
}};

constexpr bool ListsInEnumOrder() {
  for (std::size_t i = 0; i < kBottleKindLists.size(); ++i)
    if (static_cast<std::size_t>(kBottleKindLists[i].kind) != i) return false;
  return true;
}
static_assert(ListsInEnumOrder(), "ListOf indexes the lists by the enum");

constexpr const BottleKindList& ListOf(BottleKind kind) {
  return kBottleKindLists[static_cast<std::size_t>(kind)];
}
constexpr std::string_view WordOf(BottleKind kind) { return ListOf(kind).word; }

// The kind a level file's list name stands for; nothing for a name that is no kind.
constexpr std::optional<BottleKind> BottleKindFromWord(std::string_view word) {
  for (const BottleKindList& list : kBottleKindLists)
    if (list.word == word) return list.kind;
  return std::nullopt;
}

}  // namespace capshot
