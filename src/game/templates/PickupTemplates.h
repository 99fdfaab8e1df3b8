#pragma once

namespace engine {
class World;
}

namespace capshot {

// The star and gem pickup templates, registered as "star" and "gem". Each root carries its rule
// (StarCheck or GemsCheck), its StarObject and an animator with the states "idle" and "collect"; the
// visible child "Pickup" holds the sprite and the trigger collider, with its sparkles under it.
class PickupTemplates {
 public:
  static constexpr const char* kStar = "star";
  static constexpr const char* kGem = "gem";
  static void Register(engine::World& world);
};

}  // namespace capshot
