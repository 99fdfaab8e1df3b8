#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "game/levels/PhysicInfos.h"

namespace engine {
class Scene;
}

namespace capshot {

// A shared physics material and the name that picks its tuning rows: every row whose name contains
// it (case-sensitive) gives it values, the last one winning.
struct NamedPhysicsMaterial {
  std::string name;
  engine::PhysicsMaterialPtr material;
};

// Holds the shared physics materials of the bottle kinds and pushes the tuning table's bounciness and
// friction into them when it starts: `bounces` for bottle bodies (bottle values), `frictions` for
// lids (cap values). A lid rides on its bottle with its kind's shared lid material until it is
// launched and takes a material of its own.
class PhysicMaterialManager : public engine::SingletonPersistent<PhysicMaterialManager> {
 public:
  std::vector<NamedPhysicsMaterial> bounces;    // authored
  std::vector<NamedPhysicsMaterial> frictions;  // authored
  DataPhysicPtr dataPhysic;

  // Sets every material from the rows whose names contain its name; one that no row names keeps its
  // authored values.
  void SetValuePhysic();

  // The shared material of a list with exactly this name, or null.
  engine::PhysicsMaterialPtr BounceFor(std::string_view name) const;
  engine::PhysicsMaterialPtr FrictionFor(std::string_view name) const;

  // The game's material manager: one bottle and one lid material per bottle kind word.
  static PhysicMaterialManager* Build(engine::Scene& scene);

 protected:
  void Start() override;
};

}  // namespace capshot
