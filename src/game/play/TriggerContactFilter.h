#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <unordered_map>

namespace engine {
class PhysicsWorld2D;
}

namespace capshot {

// The level's contact rule for triggers. Every trigger of a level answers only to lids (pickups,
// teleports, gate buttons), except the wind areas, which push whatever is inside. A trigger pair with
// neither, a bottle resting across a star for instance, would still cost Box2D an overlap test on every
// step for an event nobody reads, so it gets no contact at all. Solid pairs keep Box2D's own rule; a
// trigger never touches the solver, so what moves stays exactly as it was.
class TriggerContactFilter : public b2ContactFilter {
 public:
  explicit TriggerContactFilter(engine::PhysicsWorld2D& physics) : physics_(physics) {}

  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

  // Puts the rule on the world's Box2D world (again after it has been replaced, for a new level).
  void Install();

 private:
  bool MayMatter(const b2Fixture* fixture);

  engine::PhysicsWorld2D& physics_;
  // What each collider is, by its handle: Box2D asks again whenever a moving body's box grows, and a
  // level's objects are complete before their fixtures are made.
  std::unordered_map<std::uint32_t, bool> mayMatter_;
};

}  // namespace capshot
