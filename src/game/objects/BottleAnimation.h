#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/objects/BottleKinds.h"

namespace engine {
class GameObject;
class PolygonCollider2D;
class SpriteRenderer;
class Transform;
}  // namespace engine

namespace capshot {

// What a bottle looks like from moment to moment: cracked, broken, the pop effects, the liquid that
// sloshes, stays level and pours out of the open neck, and the glow of a milk power-up. Other parts
// only set its flags.
class BottleAnimation : public engine::Component {
 public:
  static constexpr const char* kSodaMask = "sodamask";
  static constexpr const char* kWineMask = "winemask";
  static constexpr const char* kWineOpen = "Wine Open";
  static constexpr float kPourDelay = 0.5f;
  static constexpr float kShootSeconds = 0.5f;
  static constexpr float kSideEmptyRate = 0.75f;
  static constexpr float kUpsideDownEmptyRate = 0.5f;

  bool crack = false;
  bool broken = false;
  bool shoot = false;
  bool powerUp = false;
  std::vector<engine::GameObject*> power;        // rising glow sprites (authored)
  engine::GameObject* ability = nullptr;         // holder of the ability icons (authored)
  std::vector<engine::GameObject*> abilityIcon;  // the first is the power-up icon (authored)
  engine::SpriteRenderer* liquid = nullptr;      // authored
  engine::Transform* liquidMask = nullptr;       // tag "sodamask" or "winemask" (authored)
  engine::Transform* liquidSurface = nullptr;    // its y scale is the liquid level (authored)
  engine::GameObject* particleShoot = nullptr;
  engine::GameObject* particleSpread = nullptr;
  engine::GameObject* particlePour = nullptr;
  float delayPour = 0;
  float sodaLayLevel = 11.75f;
  float wineLayLevel = 15.75f;
  engine::Transform* openCircleMask = nullptr;
  engine::Transform* openCircle = nullptr;  // tag "Wine Open" on wine bottles
  engine::GameObject* bottleBody = nullptr;
  engine::GameObject* bottleCrack = nullptr;
  engine::GameObject* bottleBroken = nullptr;
  engine::GameObject* particleLiquid = nullptr;
  float timeShoot = 0;
  bool liquidLost = false;
  // The bottle's kind (authored); one built without a template reads it from its name.
  std::optional<BottleKind> kind;
  engine::PolygonCollider2D* _collider = nullptr;
  engine::SpriteRenderer* sprite = nullptr;
  bool _isShooted = false;

  // The pop effects, once per bottle (started by the `shoot` flag).
  void MakeAShoot();
  // The body's angle, 0 to 360, 0 upright.
  float BodyAngle() const;
  bool IsPouring() const;
  float LiquidLevel() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnParticleCollision(engine::GameObject& other, engine::GameObject& emitter) override;

 private:
  // Everything a quiet frame reads and writes: the flags, the clock step, the body's angle and the
  // marks of the parts it moves. A frame that changed nothing leaves it as it found it, and the next
  // frame to find it so would change nothing either, so that frame is skipped.
  struct RestKey {
    std::uint32_t dt = 0;
    std::uint32_t rotation = 0;
    std::uint32_t timeShoot = 0;
    std::uint32_t sodaLayLevel = 0;
    std::uint32_t wineLayLevel = 0;
    const engine::Transform* mask = nullptr;
    const engine::Transform* surface = nullptr;
    const engine::GameObject* ability = nullptr;
    std::uint64_t maskPose = 0;
    std::uint64_t surfacePose = 0;
    std::uint64_t abilityPose = 0;
    bool soda = false;
    bool wine = false;
    bool shoot = false;
    bool crack = false;
    bool broken = false;
    bool powerUp = false;
    bool liquidLost = false;
    bool operator==(const RestKey&) const = default;
  };
  RestKey ReadRestKey() const;
  // True when this frame can only settle the liquid and turn the level parts with the body: no pop,
  // no pour, no crack, no glow, no fade, no nudge off a quarter turn.
  bool IsQuietFrame(float z) const;
  void Animate(float dt, float z);
  void SetPour(bool on);
  void UpdateLiquid(float dt, float z);
  void UpdateSurface(float z, bool soda, bool wine);
  void UpdatePower(float dt);
  bool IsSoda() const;
  bool IsWine() const;

  RestKey restKey_;
  bool restKnown_ = false;  // restKey_ was read after a quiet frame that changed nothing
};

}  // namespace capshot
