#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "game/levels/BottleKind.h"
#include "game/levels/Level.h"
#include "game/objects/BottleSounds.h"

namespace engine {
class GameObject;
}

namespace capshot {

class BaseBottle;

// One template of a kind: its registered name (also the name of the bottle's root object), its art
// folder under assets/art/bottles, the variant number a level record selects it by and the position
// of the tuning row its bottles play by (the launch values; the bottle material comes from the kind's
// word).
struct BottleVariant {
  std::string_view templateName;
  std::string_view artFolder;
  int type = 0;
  int tuningRow = 0;
};

// Everything that differs between two kinds of bottle, in one record.
struct BottleKindInfo {
  BottleKind kind;
  // The kind's word (WordOf): its list in a level file, the tuning row it looks up, the shared
  // materials named after it and the word in its objects' names.
  std::string_view word;
  // The kind's list in a level record.
  std::vector<Bottle> Level::*records;
  // Its templates, in variant order.
  std::array<BottleVariant, 2> variants;

  // Touch and contact rules.
  bool sprays;             // a touch sprays for a while; no lid, no shot by touch
  bool cracksByTouch;      // the second touch cracks, the third breaks
  bool breaksByBottleHit;  // hard hits from other bottles crack and break it
  bool breaksByThirdLid;   // the third lid that hits it breaks it (one that does not shatter lets its lid go)
  bool shatters;           // breaking leaves shards and tells the level (glass)

  // Sounds when the lid pops: the pop, then (after a moment) a voice line.
  BottleSounds::Open openSound;
  std::optional<BottleSounds::Voice> voice;

  // What its template builds.
  const char* liquidColour;  // "#rrggbb"
  bool liquidInside;         // liquid drawn inside the body (glass and carton)
  const char* liquidTag;     // the tag its drops carry so that the bottles they land on react; "" none
  bool lidPushes;            // the lid shoves the first bottle it hits
  bool hasWings;             // wings shown while it floats on energy drink
  BaseBottle* (*addBuilder)(engine::GameObject& root);
};

namespace BottleKinds {

// Every kind, in the order a level is built (wine, soda, milk, coke, energy, spray).
const std::array<BottleKindInfo, kBottleKindCount>& All();
const BottleKindInfo& Info(BottleKind kind);
inline std::size_t Index(BottleKind kind) { return static_cast<std::size_t>(kind); }

// The kind whose word an object's name holds, compared without case ("SodaBottle3" is soda): for
// bottles built without a template. Nothing when the name holds no kind word.
std::optional<BottleKind> InObjectName(std::string_view name);

}  // namespace BottleKinds

}  // namespace capshot
