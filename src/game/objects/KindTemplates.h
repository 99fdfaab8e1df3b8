#pragma once

#include <array>
#include <vector>

#include "engine/core/Template.h"
#include "game/objects/BottleKinds.h"

namespace capshot {

// A bottle template and the variant number a level record selects it by.
struct KindTemplate {
  engine::Template tmpl;
  int type = 0;
};

// The bottle templates of every kind, indexed by BottleKinds::Index, each list in variant order.
using KindTemplates = std::array<std::vector<KindTemplate>, kBottleKindCount>;

// A pickup template and whether it builds stars (true) or gems (false).
struct PickupTemplate {
  engine::Template tmpl;
  bool isStar = true;
};

}  // namespace capshot
