#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/core/Life.h"
#include "game/levels/BottleKind.h"
#include "game/levels/Level.h"
#include "game/levels/PhysicInfos.h"
#include "game/play/PlayParts.h"

namespace engine {
class World;
}

namespace capshot {

class BaseBottle;
class BottleAnimation;
class BouncyObject;
class ForceController;
class GateObject;
class PlatformObject;
class StarObject;
class TeleportObject;
class WindsObject;
struct BottleKindInfo;

// Builds a level from its record under the play screen's containers and keeps what it built (weakly:
// a bottle can break and go before the next load), and clears it all again for the next attempt.
class LevelBuilder {
 public:
  explicit LevelBuilder(const LevelSources& sources) : sources_(sources) {}

  // Empties the built lists and destroys what the last attempt built (lids that flew away and gems
  // still flying included).
  void Clear(engine::World& world);
  // The star and gem pickups; returns the number of stars (gems do not count).
  int BuildPickups(engine::World& world, const Level& level);
  // Platforms, bottles of every kind (with their tuning rows from `table`) and the other level objects.
  void BuildObjectsAndBottles(engine::World& world, const Level& level, const DataPhysicPtr& table);
  // When the level goes live: moving platforms and pickups start, every bottle takes its tuning row.
  void StartPlay() const;

  const std::vector<engine::Ref<BaseBottle>>& Bottles(BottleKind kind) const {
    return bottles_[static_cast<std::size_t>(kind)];
  }
  size_t BottleCount() const;
  // Every bottle controller, in build order.
  const std::vector<engine::Ref<ForceController>>& listForce() const { return listForce_; }
  const std::vector<engine::Ref<StarObject>>& stars() const { return stars_; }
  const std::vector<engine::Ref<PlatformObject>>& platforms() const { return platforms_; }

 private:
  void BuildBottles(engine::World& world, const Level& level, const BottleKindInfo& kind,
                    const DataPhysicPtr& table);
  template <class Object, class Record>
  void BuildObjects(engine::World& world, const std::vector<Record>& records, const engine::Template& tmpl,
                    void (Object::*apply)(const Record&), std::vector<engine::Ref<Object>>& into);

  const LevelSources& sources_;
  std::array<std::vector<engine::Ref<BaseBottle>>, kBottleKindCount> bottles_;
  std::vector<engine::Ref<StarObject>> stars_;
  std::vector<engine::Ref<PlatformObject>> platforms_;
  std::vector<engine::Ref<TeleportObject>> teleports_;
  std::vector<engine::Ref<WindsObject>> winds_;
  std::vector<engine::Ref<GateObject>> gates_;
  std::vector<engine::Ref<BouncyObject>> bouncies_;
  std::vector<engine::Ref<ForceController>> listForce_;
};

}  // namespace capshot
