#include "game/screens/BillboardEffects.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/objects/BillBoard.h"
#include "game/objects/BillBoardCamera.h"

namespace capshot {

namespace {

using engine::Color;
using engine::GameObject;
using engine::ParticleSystem;

constexpr Color kGold{1.0f, 0.79f, 0.24f, 1};       // GOLD of the art palette
constexpr Color kGoldDark{0.95f, 0.62f, 0.12f, 1};  // GOLD_DARK

// Twinkles scattered over the stage, each growing in and fading away where it appeared.
GameObject* Sparkles(engine::Scene& scene, GameObject* parent) {
  GameObject* root = scene.CreateObject("Sparkles", parent);
  auto* fx = root->AddComponent<ParticleSystem>();
  fx->main.startLifetime = {0.7f, 1.3f};
  fx->main.startSpeed = {0.02f, 0.12f};
  fx->main.startSize = {0.14f, 0.34f};
  fx->main.startColor = kGold;
  fx->main.startColor2 = kGoldDark;
  fx->main.maxParticles = 60;
  fx->emission.rateOverTime = 22;
  fx->emission.bursts = {{0, 10, 1, 0.01f}};
  fx->shape.shape = engine::ParticleShape::Box;
  // Kept off the card's ribbon above the stars and the gift bar below them.
  fx->shape.boxSize = {1.7f, 1.1f};
  fx->shape.radialDirection = true;
  fx->colorOverLifetime.enabled = true;
  fx->colorOverLifetime.gradient.SetKeys({{0.0f, engine::WithAlpha(Color::White(), 0)},
                                          {0.25f, Color::White()},
                                          {1.0f, engine::WithAlpha(Color::White(), 0)}});
  fx->sizeOverLifetime.enabled = true;
  fx->sizeOverLifetime.startMultiplier = 0.4f;
  fx->sizeOverLifetime.endMultiplier = 1.0f;
  fx->renderer.sprite = engine::Sprite::Art("effects/sparkle");
  return root;
}

// Paper bits in the palette's colours, drifting down from above the stage.
GameObject* Confetti(engine::Scene& scene, GameObject* parent) {
  GameObject* root = scene.CreateObject("Confetti", parent);
  // A band across the stars, fading out before the gift bar below them.
  root->transform().SetLocalPosition({0, 0.55f, 0});
  auto* fx = root->AddComponent<ParticleSystem>();
  fx->main.startLifetime = {1.2f, 1.5f};
  fx->main.startSpeed = {0.05f, 0.2f};
  fx->main.startSize = {0.06f, 0.1f};
  fx->main.startColor = {1.0f, 0.48f, 0.64f, 1};   // PINK
  fx->main.startColor2 = {0.29f, 0.66f, 1.0f, 1};  // BLUE
  fx->main.gravityModifier = 0.02f;
  fx->main.maxParticles = 80;
  fx->emission.rateOverTime = 20;
  fx->shape.shape = engine::ParticleShape::Box;
  fx->shape.boxSize = {1.9f, 0.05f};
  fx->shape.directionAngle = -90;
  fx->shape.spreadAngle = 50;
  fx->noise.enabled = true;
  fx->noise.strength = 0.3f;
  fx->colorOverLifetime.enabled = true;
  fx->colorOverLifetime.gradient.SetKeys(
      {{0.0f, Color::White()}, {0.8f, Color::White()}, {1.0f, engine::WithAlpha(Color::White(), 0)}});
  fx->renderer.sprite = engine::Sprite::Art("effects/confetti");
  return root;
}

}  // namespace

void BillboardEffects::RegisterTemplates(engine::World& world) {
  world.templates().Register(BillBoardCamera::EffectTemplateName(kSparkles), Sparkles);
  world.templates().Register(BillBoardCamera::EffectTemplateName(kConfetti), Confetti);
}

BillBoardCamera* BillboardEffects::Build(engine::World& world, GameObject* parent) {
  RegisterTemplates(world);
  engine::Scene& scene = world.scene();
  scene.BeginConstruction();
  GameObject* cameraObject = scene.CreateObject("BillBoardCamera", parent);
  cameraObject->transform().SetPosition({kStage.x, kStage.y, -10});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(kStageHalfHeight);
  camera->SetCullingMask(1u << BillBoardCamera::kEffectsLayer);
  camera->SetDepth(-1);
  // Cleared to see-through white: the soft edges of bright effects stay bright once the picture is
  // drawn again over a card, where black would leave them grey.
  camera->SetBackgroundColor({1, 1, 1, 0});
  GameObject* stage = scene.CreateObject("Effects", cameraObject);
  stage->transform().SetLocalPosition({0, 0, 10});
  auto* effects = cameraObject->AddComponent<BillBoardCamera>();
  effects->currentCamera = camera;
  effects->effectParent = stage;
  effects->material = std::make_shared<engine::Material>("Billboard");
  effects->effects = {kSparkles, kConfetti};
  scene.EndConstruction();
  return effects;
}

BillBoard* BillboardEffects::AddToCanvas(GameObject* parent, const std::string& name,
                                         const ui::Place& place) {
  engine::Image* image = ui::Tint(parent, name, Color::White(), place);
  image->SetRaycastTarget(false);
  image->SetPreserveAspect(true);
  auto* billboard = image->gameObject().AddComponent<BillBoard>();
  billboard->image = image;
  billboard->nextEffectOnEnable = true;
  return billboard;
}

}  // namespace capshot
