/*
 * Builds the object trees of the level pieces and the animator controllers that move them.
 * Registration ties each template name to a function that takes a scene and a parent and returns
 * the root of a new copy. A builder creates the children, gives them sprites and colliders, and
 * stores pointers to them in the game components, so those components find their parts without
 * searching. The clips reach their targets by path from the object that holds the animator, so a
 * name passed to CreateObject and the same name in a curve have to be changed together.
 */
#include "game/templates/LevelObjectTemplates.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/physics/AreaEffector2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsMaterial2D.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/Animator.h"
#include "game/objects/BouncyObject.h"
#include "game/objects/BouncyWallObject.h"
#include "game/objects/GateButton.h"
#include "game/objects/GateObject.h"
#include "game/objects/LaserNoiseParticle.h"
#include "game/objects/PlatformObject.h"
#include "game/objects/TeleportInOutObject.h"
#include "game/objects/TeleportObject.h"
#include "game/objects/WindsObject.h"

namespace capshot {

namespace {

using engine::AnimationClip;
using engine::AnimatorController;
using engine::AnimatorTransition;
using engine::AnimProperty;
using engine::CurveInterpolation;
using engine::GameObject;
using engine::Scene;
using engine::Sprite;
using engine::SpriteBorder;
using engine::SpriteDrawMode;
using engine::SpriteRenderer;
using engine::Vec2;

// Sorting orders, back to front.
constexpr int kOrderWind = -20;
// Negative, so the platform's outline is drawn behind the pieces at 0 while still lying in front
// of the wind at -20.
constexpr int kOrderShadow = -2;
constexpr int kOrderPiece = 0;
// The gate counts up from here: beam 2, emitters 3, sparks 4. The emitters therefore cover the
// ends of the beam, and the sparks show over both.
constexpr int kOrderLaser = 2;

// Adds a renderer that draws the art at the given size in local units, whatever its pixel size.
// The renderer is returned so that a builder can hand it to a game component.
SpriteRenderer* AddSprite(GameObject* o, const std::string& art, Vec2 size, int order) {
  auto* s = o->AddComponent<SpriteRenderer>();
  s->SetSprite(Sprite::Art(art));
  s->SetSize(size);
  s->SetSortingOrder(order);
  return s;
}

// Like AddSprite, but nine-sliced: the border strips keep their thickness when the size changes
// and only the middle stretches. The border lists left, bottom, right, top.
SpriteRenderer* AddSliced(GameObject* o, const std::string& art, SpriteBorder border, Vec2 size, int order) {
  auto* s = o->AddComponent<SpriteRenderer>();
  Sprite sprite = Sprite::Art(art);
  // The border belongs to the sprite, so it is set on this local one before the renderer receives
  // it.
  sprite.SetBorder(border);
  s->SetSprite(sprite);
  s->SetDrawMode(SpriteDrawMode::Sliced);
  s->SetSize(size);
  s->SetSortingOrder(order);
  return s;
}

// ---- platform ----

GameObject* BuildPlatform(Scene& scene, GameObject* parent) {
  // The root carries the picture, the collider and the PlatformObject together. The picture is
  // taller than the collider by kSpriteExtraHeight, so contact happens on a 1 x 0.4 box and not on
  // the full drawing.
  GameObject* root = scene.CreateObject("Platform", parent);
  // Insets in art pixels: left 16, top 18, right 16, bottom 22.
  AddSliced(root, "objects/platform", {16, 22, 16, 18}, {1, 0.4f + Platform::kSpriteExtraHeight},
            kOrderPiece);
  auto* collider = root->AddComponent<engine::BoxCollider2D>();
  collider->SetSize({1, 0.4f});

  GameObject* shadow = scene.CreateObject("Outline", root);
  // Lowered a little so that the outline, which has the same size as the platform's picture, shows
  // below it.
  shadow->transform().SetLocalPosition({0, -0.05f, 0});
  SpriteRenderer* outline = AddSliced(shadow, "objects/platform_shadow", {16, 16, 16, 16},
                                      {1, 0.4f + Platform::kSpriteExtraHeight}, kOrderShadow);

  // Added last, because it needs the outline and the collider made above.
  auto* platform = root->AddComponent<PlatformObject>();
  platform->platformObj = &root->transform();
  platform->outline = outline;
  platform->platformcollider = collider;
  return root;
}

// ---- teleport ----

TeleportInOutObject* BuildTeleportEnd(Scene& scene, GameObject* root, TeleportObject* teleport, bool isIn) {
  // Makes one end of a teleport. Both ends share this layout and differ in name, art and the isIn
  // flag. The component and its trigger sit on the end itself, the picture on a child.
  GameObject* end = scene.CreateObject(isIn ? "Entry" : "Exit", root);
  auto* trigger = end->AddComponent<engine::CircleCollider2D>();
  // The radius of 0.45 is less than half the art's 1.2, so a body has to reach about 0.15 units
  // past the edge of the picture before it touches the trigger.
  trigger->SetRadius(LevelObjectTemplates::kTeleportRadius);
  trigger->SetTrigger(true);
  GameObject* art = scene.CreateObject("Art", end);
  const float size = LevelObjectTemplates::kTeleportSize;
  AddSprite(art, isIn ? "objects/teleport_entry" : "objects/teleport_exit", {size, size}, kOrderPiece);
  auto* component = end->AddComponent<TeleportInOutObject>();
  component->isIn = isIn;
  component->parentObject = teleport;
  return component;
}

// The TeleportObject is added before the ends are built because each end keeps a pointer back to
// it; the ends are then stored in it, which closes the loop.
GameObject* BuildTeleport(Scene& scene, GameObject* parent) {
  GameObject* root = scene.CreateObject("Teleport", parent);
  auto* teleport = root->AddComponent<TeleportObject>();
  teleport->_inputObject = BuildTeleportEnd(scene, root, teleport, true);
  teleport->_outputObject = BuildTeleportEnd(scene, root, teleport, false);
  // A child of the exit, left at its default local position, so the arrival point follows the exit
  // wherever that is placed.
  GameObject* out = scene.CreateObject("OutPosition", &teleport->_outputObject->gameObject());
  teleport->outPosition = &out->transform();
  // The entry's swirl turns for as long as it exists.
  GameObject* swirl = teleport->_inputObject->gameObject().Find("Art");
  // One full turn takes 2 seconds, or 180 degrees a second. A whole turn ends at the angle it
  // began with, so restarting the loop shows no jump. Only the Art child turns; the Entry object
  // keeps its own rotation.
  scene.world().tweens().RotateZ(swirl->transform(), -360, 2.0f).SetLoops(-1, engine::LoopType::Restart);
  return root;
}

// ---- wind ----

GameObject* BuildWind(Scene& scene, GameObject* parent) {
  // Collider, effector, picture and WindsObject all sit on the root. Picture and zone take the
  // same size, so the wind is felt exactly where it is drawn.
  GameObject* root = scene.CreateObject("Wind", parent);
  const Vec2 size{LevelObjectTemplates::kWindWidth, LevelObjectTemplates::kWindHeight};
  auto* zone = root->AddComponent<engine::BoxCollider2D>();
  zone->SetSize(size);
  // A trigger lets bodies pass through the zone; a solid box would stop them at its edge.
  zone->SetTrigger(true);
  // Blows along the zone's own x axis: the art's streaks point that way.
  auto* effector = root->AddComponent<engine::AreaEffector2D>();
  effector->forceMagnitude = LevelObjectTemplates::kWindForce;
  effector->forceAngle = 0;
  // With the angle local, turning the zone turns the push as well: a root rotated by 90 degrees
  // blows along the scene's y axis.
  effector->useGlobalAngle = false;
  SpriteRenderer* art = AddSprite(root, "objects/wind_zone", size, kOrderWind);
  auto* wind = root->AddComponent<WindsObject>();
  wind->platformObj = &root->transform();
  wind->_sprite = art;
  wind->platformcollider = zone;
  return root;
}

// ---- gate ----

GameObject* BuildGate(Scene& scene, GameObject* parent, std::shared_ptr<const AnimatorController> gateAnim,
                      std::shared_ptr<const AnimatorController> buttonAnim) {
  // Two animators are used: the one on the root runs the door, the one on the button runs the
  // button's pictures. Both controllers arrive by value, so moving them below gives up only this
  // call's copies.
  GameObject* root = scene.CreateObject("Gate", parent);
  const float half = LevelObjectTemplates::kDoorLength / 2;

  // The door: an emitter at each end and the beam between them, which is the barrier.
  GameObject* door = scene.CreateObject("Door", root);
  GameObject* bottom = scene.CreateObject("EmitterBottom", door);
  // Door is the centre of the beam: with a length of 1.6 the emitters stand at -0.8 and 0.8, on
  // the ends of the beam and its collider.
  bottom->transform().SetLocalPosition({0, -half, 0});
  AddSprite(bottom, "objects/laser_emitter",
            {LevelObjectTemplates::kDoorWidth, LevelObjectTemplates::kDoorWidth}, kOrderLaser + 1);
  GameObject* top = scene.CreateObject("EmitterTop", door);
  top->transform().SetLocalPosition({0, half, 0});
  // Both emitters use the same art, so the upper one is turned round to face the lower.
  top->transform().SetLocalRotationZ(180);
  AddSprite(top, "objects/laser_emitter",
            {LevelObjectTemplates::kDoorWidth, LevelObjectTemplates::kDoorWidth}, kOrderLaser + 1);

  GameObject* laser = scene.CreateObject("Laser", door);
  AddSprite(laser, "objects/laser_beam", {0.24f, LevelObjectTemplates::kDoorLength}, kOrderLaser);
  auto* barrier = laser->AddComponent<engine::BoxCollider2D>();
  // Not a trigger, so it blocks bodies. It is 0.16 wide against the 0.24 of the drawn beam, which
  // leaves 0.04 of glow on each side that does not collide.
  barrier->SetSize({LevelObjectTemplates::kLaserWidth, LevelObjectTemplates::kDoorLength});
  GameObject* sparks = scene.CreateObject("Sparks", laser);
  auto* ps = sparks->AddComponent<engine::ParticleSystem>();
  ps->main.startLifetime = {0.4f, 0.8f};
  ps->main.startSpeed = {0.1f, 0.4f};
  ps->main.startSize = {0.05f, 0.12f};
  ps->main.startColor = {1.0f, 0.45f, 0.45f, 1};
  // At 24 particles a second living at most 0.8 seconds, about 19 are alive at once, so this cap
  // is not reached in steady running.
  ps->main.maxParticles = 60;
  ps->emission.rateOverTime = 24;
  ps->shape.shape = engine::ParticleShape::Box;
  // Sparks are born along the whole beam, in a box as long as the door.
  ps->shape.boxSize = {0.1f, LevelObjectTemplates::kDoorLength};
  ps->shape.directionAngle = 0;
  // A full circle of spread sends the sparks in all directions, so the direction angle of 0 has no
  // visible effect.
  ps->shape.spreadAngle = 360;
  ps->sizeOverLifetime.enabled = true;
  ps->noise.enabled = true;
  ps->renderer.sprite = Sprite::Art("effects/trail_dot");
  ps->renderer.additive = true;
  ps->SetSortingOrder(kOrderLaser + 2);
  auto* noise = sparks->AddComponent<LaserNoiseParticle>();
  noise->system = ps;

  // The button hangs under its own holder so a level can place it anywhere around the gate.
  GameObject* holder = scene.CreateObject("ParentButton", root);
  GameObject* button = scene.CreateObject("Button", holder);
  const Vec2 buttonSize{LevelObjectTemplates::kButtonWidth, LevelObjectTemplates::kButtonHeight};
  // The trigger sits on Button and not on its pictures, because the clips switch those on and off
  // and would switch the collider with them.
  auto* pad = button->AddComponent<engine::BoxCollider2D>();
  pad->SetSize(buttonSize);
  pad->SetTrigger(true);
  GameObject* up = scene.CreateObject("Up", button);
  AddSprite(up, "objects/laser_button_up", buttonSize, kOrderPiece);
  GameObject* pressed = scene.CreateObject("Pressed", button);
  AddSprite(pressed, "objects/laser_button_pressed", buttonSize, kOrderPiece);
  // Starts hidden, in agreement with the "Up" clip, so the two pictures do not show together
  // before the animator runs.
  pressed->SetActive(false);
  auto* buttonAnimator = button->AddComponent<engine::Animator>();
  buttonAnimator->SetController(std::move(buttonAnim));

  // On the root, since the curve paths begin with "Door/".
  auto* animator = root->AddComponent<engine::Animator>();
  animator->SetController(std::move(gateAnim));
  auto* gate = root->AddComponent<GateObject>();
  gate->platformObj = &root->transform();
  gate->doorTransform = &door->transform();
  gate->buttonTransform = &button->transform();
  gate->parentButton = &holder->transform();
  gate->laserObject = laser;
  gate->animator = animator;

  // Added after the GateObject because it keeps a pointer to it: a press goes from the button to
  // the gate through gateController.
  auto* gateButton = button->AddComponent<GateButton>();
  gateButton->gateController = gate;
  gateButton->anim = buttonAnimator;
  return root;
}

// ---- bouncy wall ----

GameObject* BuildBouncy(Scene& scene, GameObject* parent, std::shared_ptr<const AnimatorController> anim) {
  GameObject* root = scene.CreateObject("BouncyWall", parent);
  GameObject* wall = scene.CreateObject("Wall", root);
  const Vec2 size{LevelObjectTemplates::kBouncyWidth, LevelObjectTemplates::kBouncyHeight};
  // The collider and its hit component are on Wall, while the clips toggle only Pad and Squash
  // below it. The wall therefore stays solid while its picture changes.
  auto* collider = wall->AddComponent<engine::BoxCollider2D>();
  collider->SetSize(size);
  // Bounciness 0.95 gives back nearly all of the impact speed. Each copy of the wall gets a
  // material of its own.
  collider->SetSharedMaterial(
      std::make_shared<engine::PhysicsMaterial2D>(LevelObjectTemplates::kBouncyBounciness, 0.0f));
  GameObject* rest = scene.CreateObject("Pad", wall);
  AddSprite(rest, "objects/bouncy_wall", size, kOrderPiece);
  GameObject* squash = scene.CreateObject("Squash", wall);
  AddSprite(squash, "objects/bouncy_wall_squash", size, kOrderPiece);
  // Hidden at first, as in the "Idle" clip.
  squash->SetActive(false);

  auto* animator = root->AddComponent<engine::Animator>();
  animator->SetController(std::move(anim));
  auto* bouncy = root->AddComponent<BouncyObject>();
  bouncy->ani = animator;
  bouncy->platformObj = &root->transform();
  auto* hit = wall->AddComponent<BouncyWallObject>();
  hit->bouncyObject = bouncy;
  return root;
}

// Two keys with the same value, which keep a property constant and give the curve a length:
// Hold(0.55, 0.1) is {0, 0.55}, {0.1, 0.55}.
std::vector<engine::Keyframe> Hold(float value, float length) { return {{0, value}, {length, value}}; }

}  // namespace

// The clips change only alpha and scale, so the beam's object and collider are not switched on or
// off from here.
std::shared_ptr<const AnimatorController> LevelObjectTemplates::MakeGateController() {
  auto c = std::make_shared<AnimatorController>();
  const CurveInterpolation step = CurveInterpolation::Step;
  // On: the beam shimmers. Off: the emitters dim. The switch pulses the emitters.
  auto on = AnimationClip::Builder("On")
                .Loop()
                .Curve("Door/Laser", AnimProperty::Alpha, {{0, 1}, {0.4f, 0.7f}, {0.8f, 1}})
                .Build();
  auto off = AnimationClip::Builder("Off")
                 .Curve("Door/EmitterBottom", AnimProperty::Alpha, Hold(0.55f, 0.1f), step)
                 .Curve("Door/EmitterTop", AnimProperty::Alpha, Hold(0.55f, 0.1f), step)
                 .Build();
  // The emitters swell to 1.25 and are back at 1 after 0.3 seconds while their alpha runs from 1
  // to endAlpha. That value has to match the state that follows: 1 for On, 0.55 for Off, or the
  // emitters would jump in brightness.
  auto pulse = [](const std::string& name, float endAlpha) {
    return AnimationClip::Builder(name)
        .Curve("Door/EmitterBottom", AnimProperty::Scale, {{0, 1}, {0.15f, 1.25f}, {0.3f, 1}})
        .Curve("Door/EmitterTop", AnimProperty::Scale, {{0, 1}, {0.15f, 1.25f}, {0.3f, 1}})
        .Curve("Door/EmitterBottom", AnimProperty::Alpha, {{0, 1}, {0.3f, endAlpha}})
        .Curve("Door/EmitterTop", AnimProperty::Alpha, {{0, 1}, {0.3f, endAlpha}})
        .Build();
  };
  c->AddState("On", on);
  c->AddState("Off", off);
  c->AddState("Opening", pulse("Opening", 1));
  c->AddState("Closing", pulse("Closing", 0.55f));
  // The two default triggers go straight to a settled state without the pulse. AllowSelf lets them
  // fire again while that state is already playing.
  c->AddTransition(AnimatorTransition::kAnyState, "On")
      .OnTrigger(GateObject::kTriggerDefaultOpen)
      .AllowSelf();
  c->AddTransition(AnimatorTransition::kAnyState, "Off")
      .OnTrigger(GateObject::kTriggerDefaultClose)
      .AllowSelf();
  c->AddTransition(AnimatorTransition::kAnyState, "Opening").OnTrigger(GateObject::kTriggerOpen);
  c->AddTransition(AnimatorTransition::kAnyState, "Closing").OnTrigger(GateObject::kTriggerClose);
  // No trigger is needed here: each pulse hands over to its settled state on exit time.
  c->AddTransition("Opening", "On").AfterExitTime(1);
  c->AddTransition("Closing", "Off").AfterExitTime(1);
  return c;
}

// The paths are relative to the Button object, whose children are Up and Pressed. No transition
// leaves "Pressed", so the controller does not bring the button back up by itself.
std::shared_ptr<const AnimatorController> LevelObjectTemplates::MakeGateButtonController() {
  auto c = std::make_shared<AnimatorController>();
  const CurveInterpolation step = CurveInterpolation::Step;
  auto up = AnimationClip::Builder("Up")
                .Curve("Up", AnimProperty::Active, Hold(1, 0.1f), step)
                .Curve("Pressed", AnimProperty::Active, Hold(0, 0.1f), step)
                .Build();
  auto pressed = AnimationClip::Builder("Pressed")
                     .Curve("Up", AnimProperty::Active, Hold(0, 0.2f), step)
                     .Curve("Pressed", AnimProperty::Active, Hold(1, 0.2f), step)
                     .Curve("Pressed", AnimProperty::ScaleY, {{0, 0.7f}, {0.2f, 1}})
                     .Build();
  c->AddState("Up", up);
  c->AddState("Pressed", pressed);
  c->AddTransition(AnimatorTransition::kAnyState, "Pressed").OnTrigger(GateButton::kTriggerActive);
  return c;
}

// The Step curves swap the pictures in one go. At 0.12 seconds Squash goes off and Pad comes on at
// the same key; moving one key without the other would show both pictures or neither.
std::shared_ptr<const AnimatorController> LevelObjectTemplates::MakeBouncyController() {
  auto c = std::make_shared<AnimatorController>();
  const CurveInterpolation step = CurveInterpolation::Step;
  auto idle = AnimationClip::Builder("Idle")
                  .Curve("Wall/Pad", AnimProperty::Active, Hold(1, 0.1f), step)
                  .Curve("Wall/Squash", AnimProperty::Active, Hold(0, 0.1f), step)
                  .Build();
  // The squash frame for a moment, then the pad springs back past its rest size.
  auto active = AnimationClip::Builder("Active")
                    .Curve("Wall/Pad", AnimProperty::Active, {{0, 0}, {0.12f, 1}, {0.3f, 1}}, step)
                    .Curve("Wall/Squash", AnimProperty::Active, {{0, 1}, {0.12f, 0}, {0.3f, 0}}, step)
                    .Curve("Wall/Pad", AnimProperty::ScaleY, {{0.12f, 1}, {0.2f, 1.12f}, {0.3f, 1}})
                    .Build();
  c->AddState("Idle", idle);
  c->AddState("Active", active);
  // AllowSelf restarts the squash when a second hit comes before the first has finished.
  c->AddTransition(AnimatorTransition::kAnyState, "Active")
      .OnTrigger(BouncyObject::kTriggerActive)
      .AllowSelf();
  c->AddTransition("Active", "Idle").AfterExitTime(1);
  return c;
}

// Platform, teleport and wind need nothing beyond scene and parent, so their builders are
// registered directly. The gate and the wall also need controllers, which their lambdas capture;
// the captured pointers keep the controllers alive for as long as the registry holds the
// functions.
void RegisterLevelObjectTemplates(engine::World& world) {
  engine::TemplateRegistry& registry = world.templates();
  registry.Register(LevelObjectTemplates::kPlatform, BuildPlatform);
  registry.Register(LevelObjectTemplates::kTeleport, BuildTeleport);
  registry.Register(LevelObjectTemplates::kWind, BuildWind);
  auto gate = LevelObjectTemplates::MakeGateController();
  auto button = LevelObjectTemplates::MakeGateButtonController();
  registry.Register(LevelObjectTemplates::kGate, [gate, button](Scene& scene, GameObject* parent) {
    return BuildGate(scene, parent, gate, button);
  });
  auto bouncy = LevelObjectTemplates::MakeBouncyController();
  registry.Register(LevelObjectTemplates::kBouncy, [bouncy](Scene& scene, GameObject* parent) {
    return BuildBouncy(scene, parent, bouncy);
  });
}

}  // namespace capshot
