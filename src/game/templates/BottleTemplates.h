#pragma once

#include <string>
#include <vector>

#include "game/objects/BottleKinds.h"
#include "game/objects/KindTemplates.h"

namespace engine {
class World;
}

namespace capshot {

// The bottle templates of the game, one per kind and variant, registered under the names the level
// manager asks for ("wine_0", "wine_1", "soda1", "soda3", "milk_0", "milk_1", "cokeleft",
// "cokeright", "energyleft", "energyright", "sprayleft", "sprayright"). Each builds a bottle whose root
// (named like the template, tagged "bottle") is its body and carries the kind's builder and
// controller, with the lid ("Lid", tagged "lid") as a child.
class BottleTemplates {
 public:
  // One template of the kinds table, spelt out.
  struct Variant {
    std::string templateName;  // also the root object's name
    std::string artFolder;     // under assets/art/bottles
    BottleKind kind = BottleKind::Wine;
    int type = 0;       // the template's variant number
    int tuningRow = 0;  // the tuning row its bottles play by
  };
  static const std::vector<Variant>& Variants();
  // The registered templates of every kind, in variant order (what the level manager builds from).
  static KindTemplates Collect(engine::World& world);
  // Registers every bottle template in the world's registry. The face template named here (the
  // looks' face builder) is instantiated by each bottle on first use.
  static void Register(engine::World& world, const std::string& faceTemplateName = "face");
};

}  // namespace capshot
