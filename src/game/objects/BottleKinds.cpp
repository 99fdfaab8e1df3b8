/*
 * Holds the one table that tells the six kinds of bottle apart, and the lookups into it. Info
 * finds a record by the enum's value, which works because a check at build time holds the table to
 * the enum's order. InObjectName goes the other way, from an object's name to a kind. The table is
 * constant, so callers get references to the shared records and not copies.
 */
#include "game/objects/BottleKinds.h"

#include <string>

#include "engine/core/GameObject.h"
#include "game/objects/BaseBottle.h"

namespace capshot {

namespace {

using Open = BottleSounds::Open;
using Voice = BottleSounds::Voice;

// Function pointers let a record name the component to add; the spray gets SprayBottle, which has
// to derive from BaseBottle for the return type to fit.
BaseBottle* AddPlainBuilder(engine::GameObject& root) { return root.AddComponent<BaseBottle>(); }
BaseBottle* AddSprayBuilder(engine::GameObject& root) { return root.AddComponent<SprayBottle>(); }

// Fields must be written in the order BottleKindInfo declares them, as C++ requires of designated
// initialisers. shatters decides whether BottleAnimation shows cracks and shards. Both wine
// variants share tuning row 0, while coke and energy take a row for each variant: 3 and 4, 5 and
// 6.
constexpr std::array<BottleKindInfo, kBottleKindCount> kKinds{{
    {.kind = BottleKind::Wine,
     .word = WordOf(BottleKind::Wine),
     .records = ListOf(BottleKind::Wine).records,
     .variants = {{{"wine_0", "wine_0", 0, 0}, {"wine_1", "wine_1", 1, 0}}},
     .sprays = false,
     .cracksByTouch = true,
     .breaksByBottleHit = true,
     .breaksByThirdLid = true,
     .shatters = true,
     .openSound = Open::Bottle,
     .voice = Voice::Wine,
     .liquidColour = "#9b1d42",
     .liquidInside = true,
     .liquidTag = "",
     .lidPushes = false,
     .hasWings = true,
     .addBuilder = AddPlainBuilder},
    {.kind = BottleKind::Soda,
     .word = WordOf(BottleKind::Soda),
     .records = ListOf(BottleKind::Soda).records,
     .variants = {{{"soda1", "soda_0", 0, 1}, {"soda3", "soda_1", 1, 1}}},
     .sprays = false,
     .cracksByTouch = true,
     .breaksByBottleHit = true,
     .breaksByThirdLid = true,
     .shatters = true,
     .openSound = Open::Bottle,
     .voice = Voice::Soda,
     .liquidColour = "#ff8a2a",
     .liquidInside = true,
     .liquidTag = "",
     .lidPushes = false,
     .hasWings = true,
     .addBuilder = AddPlainBuilder},
    {.kind = BottleKind::Milk,
     .word = WordOf(BottleKind::Milk),
     .records = ListOf(BottleKind::Milk).records,
     .variants = {{{"milk_0", "milk_0", 0, 2}, {"milk_1", "milk_1", 1, 2}}},
     .sprays = false,
     .cracksByTouch = false,
     .breaksByBottleHit = false,
     .breaksByThirdLid = true,
     .shatters = false,
     .openSound = Open::Milk,
     .voice = Voice::Milk,
     .liquidColour = "#ffffff",
     .liquidInside = true,
     .liquidTag = "milkliquid",
     .lidPushes = false,
     .hasWings = true,
     .addBuilder = AddPlainBuilder},
    {.kind = BottleKind::Coke,
     .word = WordOf(BottleKind::Coke),
     .records = ListOf(BottleKind::Coke).records,
     .variants = {{{"cokeleft", "coke_left", 0, 3}, {"cokeright", "coke_right", 1, 4}}},
     .sprays = false,
     .cracksByTouch = false,
     .breaksByBottleHit = false,
     .breaksByThirdLid = false,
     .shatters = false,
     .openSound = Open::Can,
     .voice = Voice::Can,
     .liquidColour = "#5a2a12",
     .liquidInside = false,
     .liquidTag = "",
     .lidPushes = true,
     .hasWings = true,
     .addBuilder = AddPlainBuilder},
    {.kind = BottleKind::Energy,
     .word = WordOf(BottleKind::Energy),
     .records = ListOf(BottleKind::Energy).records,
     .variants = {{{"energyleft", "energy_left", 0, 5}, {"energyright", "energy_right", 1, 6}}},
     .sprays = false,
     .cracksByTouch = false,
     .breaksByBottleHit = false,
     .breaksByThirdLid = false,
     .shatters = false,
     .openSound = Open::RedBull,
     .voice = std::nullopt,
     .liquidColour = "#ffd23f",
     .liquidInside = false,
     .liquidTag = "energyliquid",
     .lidPushes = false,
     .hasWings = true,
     .addBuilder = AddPlainBuilder},
    {.kind = BottleKind::Spray,
     .word = WordOf(BottleKind::Spray),
     .records = ListOf(BottleKind::Spray).records,
     .variants = {{{"sprayleft", "spray_left", 0, 7}, {"sprayright", "spray_right", 1, 7}}},
     .sprays = true,
     .cracksByTouch = false,
     .breaksByBottleHit = false,
     .breaksByThirdLid = true,
     .shatters = false,
     .openSound = Open::Spray,
     .voice = Voice::Spray,
     .liquidColour = "#b8e0ff",
     .liquidInside = false,
     .liquidTag = "",
     .lidPushes = false,
     .hasWings = false,
     .addBuilder = AddSprayBuilder},
}};

// Each record stands at its kind's position: Info() indexes by the enum.
constexpr bool InEnumOrder() {
  // A misplaced or forgotten record stops the build: with soda and milk swapped, position 1 would
  // hold the kind whose value is 2.
  for (std::size_t i = 0; i < kKinds.size(); ++i)
    if (static_cast<std::size_t>(kKinds[i].kind) != i) return false;
  return true;
}
static_assert(InEnumOrder());

}  // namespace

namespace BottleKinds {

const std::array<BottleKindInfo, kBottleKindCount>& All() { return kKinds; }

// The kind must be one of the enum's named values, since the index is not checked.
const BottleKindInfo& Info(BottleKind kind) { return kKinds[Index(kind)]; }

std::optional<BottleKind> InObjectName(std::string_view name) {
  std::string lower(name);
  // Only A to Z are lowered, whatever the locale, so the words in the table have to be lowercase
  // to match.
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // The first record whose word occurs anywhere in the name wins, so a name with both the wine and
  // the coke word gives wine. BottleAnimation falls back on this when its own kind is not set.
  for (const BottleKindInfo& info : kKinds)
    if (lower.find(info.word) != std::string::npos) return info.kind;
  return std::nullopt;
}

}  // namespace BottleKinds

}  // namespace capshot
