#pragma once

#include <memory>

namespace engine {
class AnimatorController;
class World;
}  // namespace engine

namespace capshot {

// The object templates of the level pieces the level manager builds from the level file. Each
// template's root carries the component the level manager hands the record to:
//   "platform" -> PlatformObject::Init(Platform)        "teleport" -> TeleportObject::SetData
//   "wind"     -> WindsObject::SetData                  "gate"     -> GateObject::SetData
//   "bouncy"   -> BouncyObject::SetData
struct LevelObjectTemplates {
  static constexpr const char* kPlatform = "platform";
  static constexpr const char* kTeleport = "teleport";
  static constexpr const char* kWind = "wind";
  static constexpr const char* kGate = "gate";
  static constexpr const char* kBouncy = "bouncy";

  // Art sizes in scene units (100 art units to one).
  static constexpr float kTeleportSize = 1.2f;
  static constexpr float kTeleportRadius = 0.45f;
  static constexpr float kWindWidth = 2.56f, kWindHeight = 1.28f;
  static constexpr float kWindForce = 25.0f;
  static constexpr float kDoorWidth = 0.48f, kDoorLength = 1.6f;
  static constexpr float kLaserWidth = 0.16f;
  static constexpr float kButtonWidth = 0.96f, kButtonHeight = 0.6f;
  static constexpr float kBouncyWidth = 1.6f, kBouncyHeight = 0.64f;
  static constexpr float kBouncyBounciness = 0.95f;

  // The animators of the gate, its button and the bouncy wall; one of each is built per registration
  // and shared by every copy.
  static std::shared_ptr<const engine::AnimatorController> MakeGateController();
  static std::shared_ptr<const engine::AnimatorController> MakeGateButtonController();
  static std::shared_ptr<const engine::AnimatorController> MakeBouncyController();
};

// Registers the five templates in the world's template registry.
void RegisterLevelObjectTemplates(engine::World& world);

}  // namespace capshot
