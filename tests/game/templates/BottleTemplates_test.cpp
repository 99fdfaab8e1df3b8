/*
 * Checks that the bottle and pickup templates build objects whose components, tags and references
 * agree with the variant table, and that a bottle's setup applies its record. The tests that need
 * a world instantiate a template bare to look at its wiring, or go through AddBottle or Init,
 * which apply position, angle and tuning. The last test needs no scene: it feeds JSON text
 * straight to the anchor parser and checks the conversion from art units to scene units.
 */
#include "game/templates/BottleTemplates.h"

#include <gtest/gtest.h>

#include "engine/physics/AreaEffector2D.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Animator.h"
#include "game/looks/CharacterDataController.h"
#include "game/objects/BottleAnimation.h"
#include "game/objects/LidCheck.h"
#include "game/objects/StarCheck.h"
#include "game/objects/StarObject.h"
#include "game/templates/BottleAnchors.h"
#include "game/templates/PickupTemplates.h"
#include "support/BottleScene.h"
#include "support/LogCapture.h"

namespace capshot::test {
namespace {

TEST(BottleTemplates, EveryVariantBuildsACompleteBottle) {
  BottleScene scene;
  for (const auto& v : BottleTemplates::Variants()) {
    const std::string kind(BottleKinds::Info(v.kind).word);
    engine::GameObject* o = scene.world().Instantiate(v.templateName);
    ASSERT_NE(o, nullptr) << v.templateName;
    EXPECT_EQ(o->name(), v.templateName);
    // The rules that read a bottle's kind from its name (the tuning row) agree with its template.
    EXPECT_EQ(BottleKinds::InObjectName(o->name()), v.kind) << v.templateName;
    EXPECT_EQ(o->tag(), "bottle");
    auto* builder = o->GetComponent<BaseBottle>();
    auto* controller = o->GetComponent<ForceController>();
    ASSERT_TRUE(builder && controller) << v.templateName;
    EXPECT_EQ(controller->kind, v.kind);
    EXPECT_EQ(builder->type, v.type);
    EXPECT_GE(builder->bodyCollider->points().size(), 8u);
    // A bottle named like the template (one built without it) plays by the same tuning row.
    EXPECT_EQ(PhysicIndexForBodyName(o->name()), v.tuningRow) << v.templateName;
    EXPECT_EQ(controller->tuningRow, v.tuningRow);
    engine::GameObject* lid = controller->_libObject.get();
    ASSERT_NE(lid, nullptr);
    EXPECT_EQ(lid->tag(), "lid");
    EXPECT_EQ(lid->parent(), o);
    EXPECT_NE(lid->GetComponent<LidCheck>(), nullptr);
    EXPECT_NE(lid->GetComponent<engine::PolygonCollider2D>(), nullptr);
    EXPECT_NE(lid->GetComponentInChildren<engine::TrailRenderer>(true), nullptr);
    // Comparing presence with the kind checks both ways: a coke lid must have the component and
    // any other lid must not.
    EXPECT_EQ(lid->GetComponent<LidCokeCheck>() != nullptr, kind == "coke");
    auto* anim = o->GetComponent<BottleAnimation>();
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(anim->liquidMask->gameObject().tag(), kind == "wine" ? "winemask" : "sodamask");
    EXPECT_EQ(anim->openCircle->gameObject().tag(), kind == "wine" ? "Wine Open" : "Untagged");
    EXPECT_EQ(controller->_transformEye->gameObject().tag(), kind + "body");
    EXPECT_NE(controller->_touchArea->gameObject().GetComponent<BottleTouchArea>(), nullptr);
    // Only milk and energy pour particles that carry a liquid tag, and the same two must have
    // particle collision on; the other kinds stay Untagged with collision off.
    const std::string liquidTag = kind == "milk"     ? "milkliquid"
                                  : kind == "energy" ? "energyliquid"
                                                     : "Untagged";
    EXPECT_EQ(anim->particlePour->tag(), liquidTag);
    EXPECT_EQ(anim->particlePour->GetComponent<engine::ParticleSystem>()->collision.enabled,
              kind == "milk" || kind == "energy");
    EXPECT_EQ(controller->objSpray != nullptr, kind == "spray");
    if (kind == "spray") {
      auto* wind = controller->objSpray->GetComponent<engine::AreaEffector2D>();
      ASSERT_NE(wind, nullptr);
      EXPECT_FLOAT_EQ(wind->forceMagnitude, 400);
    }
    scene.world().scene().Destroy(o);
  }
  // Collect groups the templates by kind, and the order within a kind matters: coke index 0 is the
  // left can and index 1 the right one, whose type is also 1.
  const KindTemplates byKind = BottleTemplates::Collect(scene.world());
  const auto& cans = byKind[BottleKinds::Index(BottleKind::Coke)];
  ASSERT_EQ(cans.size(), 2u);
  EXPECT_EQ(cans[0].tmpl.name, "cokeleft");
  EXPECT_EQ(cans[1].tmpl.name, "cokeright");
  EXPECT_EQ(cans[1].type, 1);
}

TEST(BottleTemplates, SprayRecordMirrorsTheBottleAndTurnsItsWind) {
  BottleScene scene;
  struct Case {
    float sx, sy, scaleX, wind;
  };
  // Of these sx values only -1 mirrors, giving a local x scale of -1 and a wind of -400. Both 1
  // and 0 give 1 and 400, so a zero sx must not squash the bottle to no width.
  for (Case k : {Case{-1, 1, -1, -400}, Case{1, 1, 1, 400}, Case{0, 1, 1, 400}}) {
    engine::GameObject* o = scene.world().Instantiate("sprayleft");
    Bottle record;
    record.bottleBody.sx = k.sx;
    record.bottleBody.sy = k.sy;
    record.bottleBody.x = 2;
    // This size must not reach the transform's x scale, which is expected to be 1 or -1, not 0.84.
    record.bottleBody.scaleX = 0.84f;
    record.bottleBody.scaleY = 2.16f;
    o->GetComponent<SprayBottle>()->Init(record, *GetPhysicValue(scene.table, "spray"));
    EXPECT_FLOAT_EQ(o->transform().localScale().x, k.scaleX);
    EXPECT_FLOAT_EQ(o->GetComponent<SprayBottle>()->areaEffector2D->forceMagnitude, k.wind);
    EXPECT_FLOAT_EQ(o->transform().localPosition().x, 2);
    scene.world().scene().Destroy(o);
  }
}

TEST(BottleTemplates, InitPlacesSizesAndGivesEachBottleItsOwnMaterial) {
  BottleScene scene;
  // Two bottles of one template are needed to show that the materials are separate; with a shared
  // one, a change to one bottle's bounce or friction would alter the other.
  engine::GameObject* a = scene.AddBottle("cokeleft", {1, 2}, 30);
  engine::GameObject* b = scene.AddBottle("cokeleft", {4, 2});
  auto* ca = a->GetComponent<engine::PolygonCollider2D>();
  auto* cb = b->GetComponent<engine::PolygonCollider2D>();
  ASSERT_TRUE(ca->sharedMaterial() && cb->sharedMaterial());
  EXPECT_NE(ca->sharedMaterial(), cb->sharedMaterial());
  EXPECT_FLOAT_EQ(ca->sharedMaterial()->bounciness(), 0.1f);
  EXPECT_FLOAT_EQ(ca->sharedMaterial()->friction(), 1);
  EXPECT_FLOAT_EQ(a->transform().localRotationZ(), 30);
  // Drift while setting up is undone when play starts.
  scene.GoLive();
  a->GetComponent<engine::Rigidbody2D>()->SetPosition({9, 9});
  a->GetComponent<BaseBottle>()->UpdatePositionAgain();
  EXPECT_NEAR(a->transform().position().x, 1, 1e-4f);
  EXPECT_EQ(a->GetComponent<ForceController>()->type, 0);
}

TEST(BottleTemplates, LooksAreTintedWithGradientColours) {
  BottleScene scene;
  engine::GameObject* wine = scene.AddBottle("wine_0", {0, 0});
  scene.world().RunFrames(2);
  ColorData colour;
  // color ends up in _Color1 and color1 in _Color2; the hex pairs scale to 0..1, so #ff0000 reads
  // back as 1, 0, 0 with alpha 1. The trail starts with the first of the two colours.
  colour.color = "#ff0000";
  colour.color1 = "#0000ff";
  auto* controller = wine->GetComponent<ForceController>();
  controller->UpdateColor(colour);
  auto* body = wine->GetComponent<engine::SpriteRenderer>();
  ASSERT_TRUE(body->sharedMaterial());
  EXPECT_EQ(body->sharedMaterial()->GetColor("_Color1"), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(body->sharedMaterial()->GetColor("_Color2"), (engine::Color{0, 0, 1, 1}));
  auto* trail = controller->_libObject->GetComponentInChildren<engine::TrailRenderer>(true);
  EXPECT_EQ(trail->startColor(), (engine::Color{1, 0, 0, 1}));
  controller->UpdateBlackColor();
  EXPECT_EQ(body->sharedMaterial()->GetColor("_Color1"), (engine::Color{0, 0, 0, 1}));
}

TEST(BottleTemplates, PickupTemplatesCarryTriggersAndACollectState) {
  BottleScene scene;
  // The scripts and the animator sit on the root while the trigger is on the child named Pickup.
  // StarCheck and GemsCheck exclude each other, so a pickup carries just one of them.
  for (const char* name : {PickupTemplates::kStar, PickupTemplates::kGem}) {
    engine::GameObject* o = scene.world().Instantiate(name);
    ASSERT_NE(o, nullptr);
    auto* animator = o->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->HasState("collect"));
    auto* trigger = o->Find("Pickup")->GetComponent<engine::CircleCollider2D>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->isTrigger());
    EXPECT_NE(o->GetComponent<StarObject>(), nullptr);
    EXPECT_EQ(o->GetComponent<StarCheck>() != nullptr, std::string(name) == "star");
    EXPECT_EQ(o->GetComponent<GemsCheck>() != nullptr, std::string(name) == "gem");
  }
}

TEST(BottleAnchors, ABrokenTableIsLoggedAndGivesNothing) {
  LogCapture log;
  // The first text is not JSON at all; the second is valid JSON whose bottles entry has the wrong
  // type. Both must come back as an empty table.
  EXPECT_TRUE(BottleAnchors::Parse("{not json").empty());
  EXPECT_TRUE(BottleAnchors::Parse(R"({"bottles": 3})").empty());
  EXPECT_FALSE(log.Lines().empty());
  const BottleAnchors good = BottleAnchors::Parse(
      R"({"bottles":{"x_0":{"kind":"wine","body":{"w":100,"h":200},"silhouette":[[0,0],[100,0],[100,200],[0,200]],
          "lid":{"x":40,"y":-20,"w":20,"h":30}}}})");
  const BottleArt* art = good.Find("x_0");
  ASSERT_NE(art, nullptr);
  // With a 100 by 200 body, the corner (0, 0) becomes ((0 - 50) / 100, (100 - 0) / 100) = (-0.5,
  // 1): the origin moves to the body's centre, y turns upwards and 100 art units make one scene
  // unit.
  EXPECT_FLOAT_EQ(art->silhouette[0].x, -0.5f);
  EXPECT_FLOAT_EQ(art->silhouette[0].y, 1.0f);
  // The lid's collider stops just above the body's top (y 1), clear of it.
  const auto outline = art->LidOutline();
  // The lid art spans y -20 to 10, so its lower edge is at (100 - 10) / 100 = 0.9, inside the
  // body; the outline, given relative to the lid's centre, has to start at 1.02 instead.
  EXPECT_NEAR(art->lid.centre.y + outline[0].y, 1.02f, 1e-4f);
}

}  // namespace
}  // namespace capshot::test
