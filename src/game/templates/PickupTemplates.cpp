/*
 * Builds the star and gem pickups from one shared builder; a flag picks the art, the tag, the
 * names and the rule component. The root holds the motion, the animator and the rule, while the
 * child "Pickup" holds what is seen and touched. The components are wired by pointer in order:
 * StarObject and animator first, then the rule that refers to both. One controller, made on first
 * use, serves the pickups of both kinds.
 */
#include "game/templates/PickupTemplates.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/Animator.h"
#include "game/objects/StarCheck.h"
#include "game/objects/StarObject.h"

namespace capshot {

using engine::AnimProperty;
using engine::GameObject;

namespace {

// The burst is drawn one step behind the pickup and the sparkles one step in front.
constexpr int kPickupOrder = 10;

// The curve paths start at the pickup's root, so "Pickup" has to stay the name of the child made
// in BuildPickup.
std::shared_ptr<const engine::AnimatorController> MakePickupAnimations() {
  auto idle = engine::AnimationClip::Builder("idle")
                  .Loop()
                  .Curve("Pickup", AnimProperty::Scale, {{0, 1}, {0.6f, 1.08f}, {1.2f, 1}})
                  .Build();
  // The pickup swells and fades while its burst flashes; the object goes 1.5 s after the catch.
  auto collect = engine::AnimationClip::Builder("collect")
                     .Curve("Pickup", AnimProperty::Scale, {{0, 1}, {0.25f, 1.5f}, {0.6f, 0.2f}})
                     .Curve("Pickup", AnimProperty::Alpha, {{0, 1}, {0.6f, 0}})
                     .Curve("Burst", AnimProperty::Active, {{0, 1}, {0.7f, 1}, {0.71f, 0}},
                            engine::CurveInterpolation::Step)
                     .Curve("Burst", AnimProperty::Scale, {{0, 0.4f}, {0.7f, 1.6f}})
                     .Curve("Burst", AnimProperty::Alpha, {{0, 1}, {0.7f, 0}})
                     .Length(1.5f)
                     .Build();
  // There are no transitions, so nothing in the controller itself leads from idle to collect. The
  // collect state is registered under StarCheck's constant, for gems too.
  auto controller = std::make_shared<engine::AnimatorController>();
  controller->AddState("idle", idle);
  controller->AddState(StarCheck::kCollectState, collect);
  controller->SetDefaultState("idle");
  return controller;
}

// Every pickup plays the same clips, and a controller never changes once made: one serves them all.
const std::shared_ptr<const engine::AnimatorController>& PickupAnimations() {
  // A function-local static is initialised once, on the first call, and reused by later ones.
  static const std::shared_ptr<const engine::AnimatorController> shared = MakePickupAnimations();
  return shared;
}

// Returns the new root. Star and gem have the same tree, so one set of clips fits both.
GameObject* BuildPickup(engine::Scene& scene, GameObject* parent, bool isStar) {
  const std::string art = isStar ? "pickups/star" : "pickups/gem";
  GameObject* root = scene.CreateObject(isStar ? "Star" : "Gem", parent);
  root->SetTag(isStar ? "star" : "gem");

  GameObject* pickup = scene.CreateObject("Pickup", root);
  auto* sprite = pickup->AddComponent<engine::SpriteRenderer>();
  sprite->SetSprite(engine::Sprite::Art(art));
  sprite->SetSize({1, 1});
  sprite->SetDrawMode(engine::SpriteDrawMode::Sliced);
  sprite->SetSortingOrder(kPickupOrder);
  auto* trigger = pickup->AddComponent<engine::CircleCollider2D>();
  // Slightly inside the 1 x 1 picture, whose half width is 0.5, so a touch counts just after the
  // edges meet.
  trigger->SetRadius(0.42f);
  trigger->SetTrigger(true);
  pickup->AddComponent<PickupTrigger>();

  GameObject* burst = scene.CreateObject("Burst", pickup);
  auto* burstSprite = burst->AddComponent<engine::SpriteRenderer>();
  burstSprite->SetSprite(engine::Sprite::Art(isStar ? "pickups/star_collect" : "pickups/gem_collect"));
  burstSprite->SetSize({1.6f, 1.6f});
  burstSprite->SetSortingOrder(kPickupOrder - 1);
  // Off from the start, so the burst does not show on a waiting pickup.
  burst->SetActive(false);

  GameObject* particle = scene.CreateObject("Particle", pickup);
  auto* sparkles = particle->AddComponent<engine::ParticleSystem>();
  sparkles->renderer.sprite = engine::Sprite::Art(isStar ? "pickups/star_sparkle" : "pickups/gem_sparkle");
  sparkles->main.startLifetime = {0.6f, 1.0f};
  sparkles->main.startSpeed = {0.2f, 0.5f};
  sparkles->main.startSize = {0.12f, 0.22f};
  // With lifetimes of 0.6 to 1 second, about two or three sparkles are visible at a time.
  sparkles->emission.rateOverTime = 3;
  sparkles->shape.shape = engine::ParticleShape::Circle;
  sparkles->shape.radius = 0.45f;
  // Sparkles fly outwards from the centre and not all in one direction.
  sparkles->shape.radialDirection = true;
  sparkles->SetSortingOrder(kPickupOrder + 1);

  auto* motion = root->AddComponent<StarObject>();
  motion->starObj = &pickup->transform();
  motion->particle = &particle->transform();
  auto* animator = root->AddComponent<engine::Animator>();
  animator->SetController(PickupAnimations());
  // Both rules take the same three pointers, but they are separate types, so each branch fills in
  // its own.
  if (isStar) {
    auto* check = root->AddComponent<StarCheck>();
    check->animator = animator;
    check->starObj = motion;
    check->particleObj = particle;
  } else {
    auto* check = root->AddComponent<GemsCheck>();
    check->animator = animator;
    check->starObj = motion;
    check->particleObj = particle;
  }
  return root;
}

}  // namespace

// The registry calls a builder with scene and parent only, so each lambda supplies the star or gem
// flag.
void PickupTemplates::Register(engine::World& world) {
  world.templates().Register(kStar, [](engine::Scene& s, GameObject* p) { return BuildPickup(s, p, true); });
  world.templates().Register(kGem, [](engine::Scene& s, GameObject* p) { return BuildPickup(s, p, false); });
}

}  // namespace capshot
