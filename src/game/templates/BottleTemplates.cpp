/*
 * Turns the bottle kinds table and the art anchors into templates that can build complete bottles.
 * Register picks the anchors for each variant, or makes box shapes when there are none, and stores
 * a closure with that data under the variant's name. Running the closure calls BuildBottle, which
 * creates the objects and hands pointers to them to the builder, controller and animation
 * components. Collect fetches the same templates by name, so it goes after Register. The list from
 * Variants drives both, which keeps names, order and variant numbers in step.
 */
#include "game/templates/BottleTemplates.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/physics/AreaEffector2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "game/objects/BaseBottle.h"
#include "game/objects/BottleAnimation.h"
#include "game/objects/BottleKinds.h"
#include "game/objects/ForceController.h"
#include "game/objects/LidCheck.h"
#include "game/templates/BottleAnchors.h"
#include "game/templates/FaceTemplates.h"

namespace capshot {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// Drawing order inside one bottle, back to front.
enum Order : int {
  kOrderBody = 0,
  kOrderLiquid = 1,
  kOrderSurface = 2,
  kOrderOutline = 3,
  kOrderCrack = 4,
  kOrderFace = 5,
  kOrderRing = 6,
  // Two drawings are placed relative to these values: the wings use kOrderBody - 1, which is -1,
  // and the lid's trail uses kOrderLid - 1, which equals kOrderRing. Renumbering moves them too.
  kOrderLid = 7,
  kOrderEffects = 8,
};

// Liquid frames: the rest scale of the mask and the numbers of the sloshing rules are in these units.
constexpr float kWineMaskRestY = 7.0f, kWineMaskX = 10.0f;
// The soda numbers serve each kind that is not wine, since BuildBottle tests for BottleKind::Wine
// alone.
constexpr float kSodaMaskRestY = 5.35f, kSodaMaskX = 6.25f;
constexpr float kWineSurfaceLow = -7.0f, kSodaSurfaceLow = -4.0f;
constexpr float kWineLay = 15.75f, kSodaLay = 11.75f;

engine::Color LiquidColour(const BottleKindInfo& kind) {
  engine::Color c = engine::Color::White();
  engine::Color::FromHex(kind.liquidColour, c);
  return c;
}

// A size that is not positive on both axes is skipped. The size is local to the object, which is
// why callers below a scaled parent divide by that parent's scale.
engine::SpriteRenderer* AddSprite(GameObject& o, const std::string& art, int order, Vec2 size = {},
                                  bool sliced = false) {
  auto* r = o.AddComponent<engine::SpriteRenderer>();
  r->SetSprite(engine::Sprite::Art(art));
  if (size.x > 0 && size.y > 0) r->SetSize(size);
  if (sliced) r->SetDrawMode(engine::SpriteDrawMode::Sliced);
  r->SetSortingOrder(order);
  return r;
}

// The position is in the parent's own units: under a parent scaled by 0.2, a y of 5 lies 1 scene
// unit up. An empty tag sets none.
GameObject* Child(engine::Scene& scene, GameObject& parent, const std::string& name, Vec2 position = {},
                  const std::string& tag = "") {
  GameObject* o = scene.CreateObject(name, &parent);
  o->transform().SetLocalPosition({position.x, position.y, 0});
  if (!tag.empty()) o->SetTag(tag);
  return o;
}

// A plain box outline when the anchors table does not know the bottle.
BottleArt FallbackArt(const BottleTemplates::Variant& v) {
  BottleArt art;
  art.folder = v.artFolder;
  art.kind = std::string(BottleKinds::Info(v.kind).word);
  Vec2 size = engine::Sprite::Art("bottles/" + v.artFolder + "/body").NativeSize();
  // The other boxes are fractions of this size, so a missing picture still needs a usable one.
  // With 1 by 2, h is (0.5, 1) and the body spans y from -1 to 1.
  if (size.x <= 0 || size.y <= 0) size = {1, 2};
  art.bodySize = size;
  const Vec2 h = size * 0.5f;
  art.silhouette = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
  art.lid = {{0, h.y + 0.15f}, {size.x * 0.35f, 0.25f}};
  art.face = {{0, -h.y * 0.3f}, {size.x * 0.8f, size.x * 0.6f}};
  // The bottom lies at -0.25 - 0.7 = -0.95 of the half height. It has to be below the centre,
  // because BuildBottle divides by a unit derived from that depth.
  art.liquid = {{0, -h.y * 0.25f}, {size.x * 0.9f, size.y * 0.7f}};
  art.surface = {{0, h.y * 0.1f}, {size.x * 0.8f, 0.12f}};
  art.neck = {0, h.y - 0.04f};
  art.neckRing = {{0, h.y - 0.04f}, {size.x * 0.4f, 0.15f}};
  // The nozzle and the shards stay unset: a spray bottle then blows from its neck, and the Broken
  // group has no pieces in it.
  return art;
}

// Drops out of the neck; milk and energy drink carry their tag so the bottles they land on react.
engine::ParticleSystem* AddDrops(GameObject& o, const BottleKindInfo& kind, float rate, float spread) {
  auto* p = o.AddComponent<engine::ParticleSystem>();
  p->renderer.sprite = engine::Sprite::Art("effects/drop");
  p->main.startLifetime = {0.6f, 1.2f};
  p->main.startSpeed = {2.5f, 4.5f};
  p->main.startSize = {0.08f, 0.14f};
  p->main.gravityModifier = 1;
  p->main.simulationSpace = engine::ParticleSimulationSpace::World;
  p->main.startColor = LiquidColour(kind);
  p->main.maxParticles = 200;
  p->emission.rateOverTime = rate;
  p->shape.shape = engine::ParticleShape::Circle;
  p->shape.radius = 0.04f;
  p->shape.spreadAngle = spread;
  // Drops collide when the kind has a liquid tag; an empty one leaves them without collision. The
  // pointer is dereferenced here, so the table must hold an empty string, not null, for untagged
  // kinds.
  p->collision.enabled = *kind.liquidTag != '\0';
  p->collision.lifetimeLoss = 1;  // a drop that lands is spent
  p->SetSortingOrder(kOrderEffects);
  if (*kind.liquidTag) o.SetTag(kind.liquidTag);
  return p;
}

// Outline, liquid, bubbles and crack hang under Intact and the shards under Broken, so switching
// two groups swaps the look while root, lid and face stay in place. Components receive the parts
// as raw pointers, so removing a part here means following its pointer too. The art must already
// be in scene units about the body's centre.
GameObject* BuildBottle(engine::Scene& scene, GameObject* parent, const BottleTemplates::Variant& v,
                        const BottleArt& art, const std::string& faceTemplateName) {
  const BottleKindInfo& kind = BottleKinds::Info(v.kind);
  const std::string base = "bottles/" + v.artFolder + "/";
  const bool glassLiquid = kind.liquidInside;
  const bool wine = v.kind == BottleKind::Wine;

  GameObject* root = scene.CreateObject(v.templateName, parent);
  root->SetTag("bottle");

  // The body: a dynamic body, frozen (not simulated) until play starts.
  auto* body = root->AddComponent<engine::Rigidbody2D>();
  body->SetSimulated(false);
  auto* bodyCollider = root->AddComponent<engine::PolygonCollider2D>();
  bodyCollider->SetPoints(art.silhouette);
  auto* bodySprite = AddSprite(*root, base + "body", kOrderBody, art.bodySize, true);
  bodySprite->SetSharedMaterial(engine::Material::Gradient());

  BaseBottle* builder = kind.addBuilder(*root);
  ForceController* controller = root->AddComponent<ForceController>();
  auto* animation = root->AddComponent<BottleAnimation>();
  controller->kind = v.kind;
  controller->tuningRow = v.tuningRow;
  animation->kind = v.kind;
  builder->type = v.type;
  // The builder's bottleBody is the root, which moves with physics, whereas the animation's field
  // of the same name, set further down, is the Intact group.
  builder->bottleBody = &root->transform();
  builder->bodyCollider = bodyCollider;
  controller->bottleRigid2d = body;
  controller->bottleAnimation = animation;
  controller->faceTemplate = scene.world().templates().Get(faceTemplateName);
  controller->_listColorChange.push_back(root);

  // Intact look: outline, liquid, crack.
  GameObject* intact = Child(scene, *root, "Intact");
  AddSprite(*Child(scene, *intact, "Outline"), base + "body_outline", kOrderOutline, art.bodySize, true);

  // Liquid: two masks bound it. The glass mask is the inside of the glass (the mask art over the body,
  // cut to the body's silhouette), so no liquid shows past the glass wherever the glass narrows. Within
  // it, the liquid mask (scaled in its rest units, which the slosh animates) reaches from the bottom of
  // the liquid up to its resting level, where the glass narrows to its shoulders. The surface frame
  // holds the level liquid, kept level and emptied by its y scale.
  GameObject* glass = Child(scene, *intact, "GlassMask");
  auto* glassMask = glass->AddComponent<engine::SpriteMask>();
  glassMask->SetSprite(engine::Sprite::Art(base + "mask"));
  glassMask->SetSize(art.bodySize);
  glassMask->SetOutline(art.silhouette);
  const float maskX = wine ? kWineMaskX : kSodaMaskX;
  const float maskRestY = wine ? kWineMaskRestY : kSodaMaskRestY;
  const float liquidBottom = art.liquid.centre.y - art.liquid.size.y / 2;
  GameObject* mask = Child(scene, *intact, "LiquidMask", {art.liquid.centre.x, liquidBottom},
                           wine ? BottleAnimation::kWineMask : BottleAnimation::kSodaMask);
  auto* maskComponent = mask->AddComponent<engine::SpriteMask>();
  // The pivot at the bottom centre makes the mask grow and shrink from the floor of the liquid, so
  // changing the y scale moves the top edge and not the bottom.
  maskComponent->SetSprite(engine::Sprite::Art(base + "mask").SetPivot({0.5f, 0}));
  // The size is divided by the rest scale that the transform applies just below, so at rest the
  // two cancel: for wine, 0.9 wide becomes 0.09 times 10. Change one without the other and the
  // mask no longer covers the liquid.
  maskComponent->SetSize({art.liquid.size.x / maskX, art.liquid.size.y / maskRestY});
  maskComponent->SetWithin(glassMask);
  mask->transform().SetLocalScale({maskX, maskRestY, 1});

  const float surfaceLow = wine ? kWineSurfaceLow : kSodaSurfaceLow;
  // Chosen so that surfaceLow times unit is the bottom of the liquid. A wine bottom at -0.95 gives
  // 0.95 / 7 = 0.136, and -7 times that is -0.95 again; a soda one gives 0.95 / 4 = 0.2375. The
  // lower bound keeps the divisions by unit finite when the bottom is at or above the centre.
  const float unit = std::max(0.01f, -liquidBottom / -surfaceLow);  // scene units per frame unit
  GameObject* frame = Child(scene, *intact, "LiquidFrame");
  frame->transform().SetLocalScale({unit, unit, 1});
  GameObject* surface = Child(scene, *frame, "Surface", {0, surfaceLow});
  // The fill is a solid block; the mask, which ends where the glass starts to narrow, gives it its
  // edges. (A bottle-shaped picture stretched over the wide level frame put all its colour below a
  // bottle lying on its side, which then showed empty.)
  const float fillHeight = art.liquid.size.y / unit;
  // Two and a half times the longer side, in frame units. A box's diagonal is at most about 1.41
  // times its longer side, so the level block still reaches across the body when the bottle is
  // tilted.
  const float fillWidth = 2.5f * std::max(art.bodySize.x, art.bodySize.y) / unit;
  GameObject* fill = Child(scene, *surface, "LiquidFill", {0, fillHeight / 2});
  auto* liquid = fill->AddComponent<engine::SpriteRenderer>();
  static const auto solid = std::make_shared<const engine::RgbaImage>(4, 4, engine::Color::White());
  liquid->SetSprite(engine::Sprite::FromImage(solid, "liquid fill"));
  liquid->SetSize({fillWidth, fillHeight});
  liquid->SetSortingOrder(kOrderLiquid);
  engine::Color liquidColour = LiquidColour(kind);
  liquidColour.a = 0.85f;
  liquid->SetColor(liquidColour);
  liquid->SetMaskInteraction(engine::SpriteMaskInteraction::VisibleInsideMask);
  liquid->SetMask(maskComponent);
  GameObject* band = Child(scene, *surface, "Band", {0, fillHeight});
  auto* bandSprite = AddSprite(*band, base + "liquid_surface", kOrderSurface,
                               {art.surface.size.x / unit, art.surface.size.y / unit});
  bandSprite->SetColor(liquidColour);
  bandSprite->SetMaskInteraction(engine::SpriteMaskInteraction::VisibleInsideMask);
  bandSprite->SetMask(maskComponent);
  // The renderers are switched off and the objects kept, because the animation is given pointers
  // to them whatever the kind.
  if (!art.liquidVisible || !glassLiquid) {
    liquid->SetEnabled(false);
    bandSprite->SetEnabled(false);
  }

  GameObject* crack = Child(scene, *intact, "Crack");
  AddSprite(*crack, base + "crack", kOrderCrack, art.bodySize, true);
  crack->SetActive(false);

  // Broken: the shards, each a piece of the body's outline, in place.
  GameObject* broken = Child(scene, *root, "Broken");
  for (size_t i = 0; i < art.shards.size(); ++i) {
    const BottleArt::Shard& s = art.shards[i];
    GameObject* shard = Child(scene, *broken, "Shard" + std::to_string(i), s.box.centre);
    AddSprite(*shard, "bottles/" + s.file, kOrderBody, s.box.size);
    // A polygon needs three corners; a shard with fewer is drawn but gets no collider.
    if (s.outline.size() >= 3) shard->AddComponent<engine::PolygonCollider2D>()->SetPoints(s.outline);
    controller->_listColorChange.push_back(shard);
  }
  broken->SetActive(false);

  // Face holder, tagged for the kind's face fitting and scaled so the face spans its area.
  GameObject* eye = Child(scene, *root, "Face", art.face.centre, std::string(kind.word) + "body");
  // The scale comes from the area's width alone and is used on both axes, so the face is not
  // distorted when the area has other proportions.
  const float faceScale = FaceTemplates::HolderScale(art.face.size.x);
  eye->transform().SetLocalScale({faceScale, faceScale, 1});
  controller->_transformEye = &eye->transform();

  // The open neck: ring and foam grow from nothing when the bottle opens.
  GameObject* ring =
      Child(scene, *root, "NeckRing", art.neckRing.centre, wine ? BottleAnimation::kWineOpen : "");
  AddSprite(*ring, base + "neck_ring", kOrderRing, art.neckRing.size);
  ring->transform().SetLocalScale({0, 0, 1});
  GameObject* hole = Child(scene, *root, "NeckFoam", art.neck);
  AddSprite(*hole, "effects/foam", kOrderRing, {art.neckRing.size.x * 0.8f, art.neckRing.size.x * 0.5f});
  hole->transform().SetLocalScale({0, 0, 1});

  // The lid rides on the bottle until it pops.
  GameObject* lid = Child(scene, *root, "Lid", art.lid.centre, "lid");
  auto* lidSprite = AddSprite(*lid, base + "lid", kOrderLid, art.lid.size, true);
  (void)lidSprite;
  auto* lidCollider = lid->AddComponent<engine::PolygonCollider2D>();
  lidCollider->SetPoints(art.LidOutline());
  auto* lidCheck = lid->AddComponent<LidCheck>();
  lidCheck->type = v.type;
  lidCheck->polygonCollider = lidCollider;
  if (kind.lidPushes) {
    auto* push = lid->AddComponent<LidCokeCheck>();
    // The side is read from the template name, so "cokeleft" is left and a name without "left" is
    // not. The spray branch uses the same test.
    push->isLeft = v.templateName.find("left") != std::string::npos;
    push->type = v.type;
  }
  GameObject* trailObject = Child(scene, *lid, "Trail");
  auto* trail = trailObject->AddComponent<engine::TrailRenderer>();
  trail->SetSprite(engine::Sprite::Art("effects/trail_dot"));
  trail->SetTime(0.4f);
  trail->SetStartWidth(art.lid.size.x * 0.8f);
  trail->SetEndWidth(0);
  trail->SetSortingOrder(kOrderLid - 1);
  trail->SetEnabled(false);  // a powered lid leaves a trail
  controller->_listColorChange.push_back(trailObject);
  controller->lidCheck = lidCheck;
  controller->_libObject = lid;
  builder->lid = &lid->transform();

  // Touch target: the body's bounds, a little larger for fingers.
  GameObject* touch = Child(scene, *root, "TouchArea");
  auto* touchBox = touch->AddComponent<engine::BoxCollider2D>();
  // Adds 0.15 on each side: a 1 by 2 body gets a box of 1.3 by 2.3.
  touchBox->SetSize({art.bodySize.x + 0.3f, art.bodySize.y + 0.3f});
  touchBox->SetTrigger(true);
  touch->AddComponent<BottleTouchArea>()->controller = controller;
  controller->_touchArea = &touch->transform();

  // Ability icons above the bottle and the rising glow of a milk power-up.
  GameObject* ability = Child(scene, *root, "Ability", {0, art.bodySize.y / 2 + 0.45f});
  GameObject* icon = Child(scene, *ability, "PowerUpIcon");
  AddSprite(*icon, "effects/ability_powerup", kOrderEffects, {0.5f, 0.5f});
  icon->SetActive(false);
  animation->ability = ability;
  animation->abilityIcon.push_back(icon);
  GameObject* glow = Child(scene, *root, "PowerGlow");
  // For a body 2 high the unit is 0.143, so -7 and 7 fall on its bottom and top at -1 and 1.
  const float glowUnit = art.bodySize.y / 14.0f;  // the glow travels from -7 to 7 of these
  glow->transform().SetLocalScale({glowUnit, glowUnit, 1});
  for (int i = 0; i < 3; ++i) {
    GameObject* p =
        Child(scene, *glow, "Power" + std::to_string(i), {0, -7.0f + 4.67f * static_cast<float>(i)});
    // Sizes are divided by glowUnit to undo the parent's scale, leaving 0.8 of the body's width in
    // the scene. The starting heights are -7, -2.33 and 2.34, a third of the path apart.
    AddSprite(*p, "effects/power_glow", kOrderEffects,
              {art.bodySize.x * 0.8f / glowUnit, art.bodySize.x * 0.8f / glowUnit});
    animation->power.push_back(p);
  }

  // Effects at the neck.
  const Vec2 neckOut = art.neck + Vec2{0, 0.08f};
  GameObject* pop = Child(scene, *root, "PopBurst", neckOut);
  auto* burst = pop->AddComponent<engine::ParticleSystem>();
  burst->renderer.sprite = engine::Sprite::Art("effects/pop_burst");
  burst->main.looping = false;
  burst->main.duration = 0.5f;
  burst->main.startLifetime = {0.2f, 0.35f};
  burst->main.startSpeed = {0.5f, 1.5f};
  burst->main.startSize = {0.3f, 0.5f};
  burst->emission.rateOverTime = 0;
  burst->emission.bursts.push_back({0, 6, 1, 0.01f});
  burst->shape.spreadAngle = 120;
  burst->SetSortingOrder(kOrderEffects);
  pop->SetActive(false);
  GameObject* spread = Child(scene, *root, "Spread", neckOut);
  auto* spreadDrops = AddDrops(*spread, kind, 0, 50);
  spreadDrops->main.looping = false;
  spreadDrops->main.duration = 0.5f;
  spreadDrops->emission.bursts.push_back({0, 16, 1, 0.01f});
  // Replaces the start speed that AddDrops has just set, so it must follow that call.
  spreadDrops->main.startSpeed = {3, 6};
  spread->SetActive(false);
  GameObject* pour = Child(scene, *root, "Pour", neckOut);
  AddDrops(*pour, kind, 30, 20);
  GameObject* bubbles = Child(scene, *intact, "LiquidBubbles", art.liquid.centre);
  auto* bubbleSystem = bubbles->AddComponent<engine::ParticleSystem>();
  bubbleSystem->renderer.sprite = engine::Sprite::Art("effects/bubble");
  bubbleSystem->main.startLifetime = {0.8f, 1.5f};
  bubbleSystem->main.startSpeed = {0.2f, 0.5f};
  bubbleSystem->main.startSize = {0.04f, 0.08f};
  // Kinds without visible liquid keep the system, since the animation holds a pointer to it, but
  // at rate zero.
  bubbleSystem->emission.rateOverTime = glassLiquid && art.liquidVisible ? 3.0f : 0.0f;
  bubbleSystem->shape.shape = engine::ParticleShape::Box;
  bubbleSystem->shape.boxSize = art.liquid.size * 0.8f;
  bubbleSystem->SetSortingOrder(kOrderSurface);

  animation->liquid = liquid;
  animation->liquidMask = &mask->transform();
  animation->liquidSurface = &surface->transform();
  animation->particleShoot = pop;
  animation->particleSpread = spread;
  animation->particlePour = pour;
  animation->openCircleMask = &hole->transform();
  animation->openCircle = &ring->transform();
  animation->bottleBody = intact;
  animation->bottleCrack = crack;
  animation->bottleBroken = broken;
  animation->particleLiquid = bubbles;
  animation->sodaLayLevel = wine ? kWineLay : kSodaLay;

  // Energy drink wings, shown while the bottle floats.
  if (kind.hasWings) {
    GameObject* wings = Child(scene, *root, "Wings", {0, art.bodySize.y * 0.1f});
    // With centred sprites the inner edge of each wing lies 0.08 inside the body's side: for a
    // body 1 wide the left wing is centred at -0.9 and reaches -0.42, past the side at -0.5. Drawn
    // one step behind the body, that overlap hides the joint.
    const Vec2 wingSize{0.96f, 0.68f};
    AddSprite(*Child(scene, *wings, "WingLeft", {-art.bodySize.x / 2 - 0.4f, 0}), "effects/wing_left",
              kOrderBody - 1, wingSize);
    AddSprite(*Child(scene, *wings, "WingRight", {art.bodySize.x / 2 + 0.4f, 0}), "effects/wing_right",
              kOrderBody - 1, wingSize);
    wings->SetActive(false);
    controller->wingsObject = wings;
  }

  // The spray cloud blows bodies away from the nozzle while a burst runs.
  if (kind.sprays) {
    const bool left = v.templateName.find("left") != std::string::npos;
    const Vec2 nozzle = art.nozzle.value_or(art.neck);
    constexpr float kCloudLength = 4.0f, kCloudHeight = 1.6f;
    // The box is centred half its length out from the nozzle, so its near edge touches it. A left
    // nozzle at x -0.2 gives a centre of -2.2 and a reach from -4.2 to -0.2.
    GameObject* cloud =
        Child(scene, *root, "SprayCloud", nozzle + Vec2{left ? -kCloudLength / 2 : kCloudLength / 2, 0});
    auto* area = cloud->AddComponent<engine::BoxCollider2D>();
    area->SetSize({kCloudLength, kCloudHeight});
    area->SetTrigger(true);
    auto* wind = cloud->AddComponent<engine::AreaEffector2D>();
    // Wind and puffs take the same angle, so what is seen matches the push; change them together.
    wind->forceAngle = left ? 180.0f : 0.0f;
    wind->forceMagnitude = 400;
    auto* puffs = cloud->AddComponent<engine::ParticleSystem>();
    puffs->renderer.sprite = engine::Sprite::Art("effects/puff");
    puffs->main.startLifetime = {0.4f, 0.8f};
    puffs->main.startSpeed = {2, 4};
    puffs->main.startSize = {0.4f, 0.8f};
    puffs->main.startColor = {1, 1, 1, 0.6f};
    puffs->emission.rateOverTime = 25;
    puffs->shape.directionAngle = left ? 180.0f : 0.0f;
    puffs->shape.spreadAngle = 30;
    puffs->SetSortingOrder(kOrderEffects);
    cloud->SetActive(false);
    controller->objSpray = cloud;
    if (auto* spray = dynamic_cast<SprayBottle*>(builder)) spray->areaEffector2D = wind;
  }
  return root;
}

}  // namespace

// Built on the first call and kept until the program ends, so references to entries stay valid.
// The order is kind by kind, then variant by variant, and Collect relies on it.
const std::vector<BottleTemplates::Variant>& BottleTemplates::Variants() {
  static const std::vector<Variant> variants = [] {
    std::vector<Variant> all;
    for (const BottleKindInfo& kind : BottleKinds::All())
      for (const BottleVariant& v : kind.variants)
        all.push_back(
            {std::string(v.templateName), std::string(v.artFolder), kind.kind, v.type, v.tuningRow});
    return all;
  }();
  return variants;
}

KindTemplates BottleTemplates::Collect(engine::World& world) {
  KindTemplates byKind;
  for (const Variant& v : Variants())
    byKind[BottleKinds::Index(v.kind)].push_back({world.templates().Get(v.templateName), v.type});
  return byKind;
}

// Resolves the art data up front, so a bottle built later does not go back to the anchors table.
void BottleTemplates::Register(engine::World& world, const std::string& faceTemplateName) {
  const std::string root = engine::ArtLibrary::Instance().root();
  const BottleAnchors& anchors = BottleAnchors::Get(root);
  for (const Variant& v : Variants()) {
    const BottleArt* known = anchors.Find(v.artFolder);
    if (!known)
      engine::Log(engine::LogLevel::Error, "[BottleTemplates]",
                  "no anchors for " + v.artFolder + "; using boxes");
    const BottleArt art = known ? *known : FallbackArt(v);
    // The variant, art and face name are captured by value. The art is local to this loop pass, so
    // a reference to it would dangle by the time a bottle is built.
    world.templates().Register(v.templateName,
                               [v, art, faceTemplateName](engine::Scene& scene, GameObject* parent) {
                                 return BuildBottle(scene, parent, v, art, faceTemplateName);
                               });
  }
}

}  // namespace capshot
