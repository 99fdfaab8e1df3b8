/*
 * Builds the platform, teleport, wind, gate and bouncy wall templates in a test world and checks
 * them from three sides. The first tests look at a fresh copy of each and at the references
 * between its parts. One test then lays out a level file's records through Init or SetData and
 * compares them with what the pieces give back. The last draws one piece of each sort headlessly
 * and measures how much of a small box around it is covered, so it depends on the camera size and
 * on positions given in scene units.
 */
#include "game/templates/LevelObjectTemplates.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/physics/AreaEffector2D.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Graphics.h"
#include "game/levels/LevelFile.h"
#include "game/objects/BouncyObject.h"
#include "game/objects/BouncyWallObject.h"
#include "game/objects/GateButton.h"
#include "game/objects/GateObject.h"
#include "game/objects/LaserNoiseParticle.h"
#include "game/objects/PlatformObject.h"
#include "game/objects/TeleportInOutObject.h"
#include "game/objects/TeleportObject.h"
#include "game/objects/WindsObject.h"
#include "support/BuildDir.h"
#include "support/LevelObjectTestWorld.h"
#include "support/LogCapture.h"

namespace capshot {
namespace {

using engine::GameObject;

// A file that cannot be opened yields an empty string and no error, so a caller has to check the
// parsed result.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class LevelObjectTemplatesTest : public ::testing::Test {
 protected:
  test::LevelObjectTestWorld t;

  // Every sprite under the object draws art that ships with the game.
  static void ExpectShippedArt(GameObject* root) {
    for (auto* s : root->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
      // The sprite name is a path without its ending: objects/platform is looked up as
      // assets/art/objects/platform.svg under the source directory, so the check needs no art
      // library root.
      const std::string file = std::string(CAPSHOT_SOURCE_DIR) + "/assets/art/" + s->sprite().name() + ".svg";
      EXPECT_TRUE(std::filesystem::exists(file)) << s->gameObject().name() << ": " << file;
    }
  }
};

TEST_F(LevelObjectTemplatesTest, EveryTemplateIsRegistered) {
  for (const char* name :
       {LevelObjectTemplates::kPlatform, LevelObjectTemplates::kTeleport, LevelObjectTemplates::kWind,
        LevelObjectTemplates::kGate, LevelObjectTemplates::kBouncy}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(t.world.templates().Has(name));
    GameObject* o = t.Build(name);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->parent(), t.environments);
    ExpectShippedArt(o);
  }
}

TEST_F(LevelObjectTemplatesTest, PlatformHasASlicedSpriteAShadowAndABoxCollider) {
  GameObject* o = t.Build(LevelObjectTemplates::kPlatform);
  auto* p = o->GetComponent<PlatformObject>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->platformObj, &o->transform());
  ASSERT_NE(p->platformcollider, nullptr);
  EXPECT_FALSE(p->platformcollider->isTrigger());
  ASSERT_NE(p->outline, nullptr);
  EXPECT_EQ(p->outline->sprite().name(), "objects/platform_shadow");
  auto* sprite = o->GetComponent<engine::SpriteRenderer>();
  EXPECT_EQ(sprite->sprite().name(), "objects/platform");
  EXPECT_EQ(sprite->drawMode(), engine::SpriteDrawMode::Sliced);
  EXPECT_EQ(sprite->sprite().border(), (engine::SpriteBorder{16, 22, 16, 18}));
  // The shadow is a separate sprite and has to sort lower than the platform, or it would be drawn
  // over it.
  EXPECT_LT(p->outline->sortingOrder(), sprite->sortingOrder());
  EXPECT_EQ(o->GetComponent<engine::Rigidbody2D>(), nullptr);  // a body only once it moves
}

TEST_F(LevelObjectTemplatesTest, TeleportHasAnEntryAndAnExitWithTriggers) {
  auto* tp = t.Build(LevelObjectTemplates::kTeleport)->GetComponent<TeleportObject>();
  ASSERT_NE(tp, nullptr);
  ASSERT_NE(tp->_inputObject, nullptr);
  ASSERT_NE(tp->_outputObject, nullptr);
  EXPECT_TRUE(tp->_inputObject->isIn);
  EXPECT_FALSE(tp->_outputObject->isIn);
  // The links run both ways: the teleport knows its two ends and each end points back to it, so a
  // copy of the template must have its ends wired to the copy.
  EXPECT_EQ(tp->_inputObject->parentObject, tp);
  EXPECT_EQ(tp->_outputObject->parentObject, tp);
  for (TeleportInOutObject* end : {tp->_inputObject, tp->_outputObject}) {
    auto* c = end->GetComponent<engine::Collider2D>();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->isTrigger());
  }
  ASSERT_NE(tp->outPosition, nullptr);
  EXPECT_TRUE(tp->outPosition->IsChildOf(tp->_outputObject->transform()));
  EXPECT_EQ(tp->_inputObject->gameObject().GetComponentInChildren<engine::SpriteRenderer>()->sprite().name(),
            "objects/teleport_entry");
  EXPECT_EQ(tp->_outputObject->gameObject().GetComponentInChildren<engine::SpriteRenderer>()->sprite().name(),
            "objects/teleport_exit");
}

TEST_F(LevelObjectTemplatesTest, WindIsATriggerWithAnAreaEffectorTurningWithIt) {
  GameObject* o = t.Build(LevelObjectTemplates::kWind);
  auto* w = o->GetComponent<WindsObject>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->platformObj, &o->transform());
  ASSERT_NE(w->platformcollider, nullptr);
  EXPECT_TRUE(w->platformcollider->isTrigger());
  ASSERT_NE(w->_sprite, nullptr);
  auto* effector = o->GetComponent<engine::AreaEffector2D>();
  ASSERT_NE(effector, nullptr);
  EXPECT_GT(effector->forceMagnitude, 0);
  // With the global angle off, the push is measured from the object's own rotation, so turning the
  // wind turns the push as well.
  EXPECT_FALSE(effector->useGlobalAngle);
}

TEST_F(LevelObjectTemplatesTest, GateHasABarrierADoorAndAButtonWiredTogether) {
  GameObject* o = t.Build(LevelObjectTemplates::kGate);
  auto* g = o->GetComponent<GateObject>();
  ASSERT_NE(g, nullptr);
  ASSERT_NE(g->animator, nullptr);
  ASSERT_NE(g->laserObject, nullptr);
  ASSERT_NE(g->doorTransform, nullptr);
  ASSERT_NE(g->parentButton, nullptr);
  ASSERT_NE(g->buttonTransform, nullptr);
  // Whatever moves doorTransform must carry the laser along, and parentButton the button, so both
  // have to be descendants.
  EXPECT_TRUE(g->laserObject->transform().IsChildOf(*g->doorTransform));
  EXPECT_TRUE(g->buttonTransform->IsChildOf(*g->parentButton));
  auto* barrier = g->laserObject->GetComponent<engine::Collider2D>();
  ASSERT_NE(barrier, nullptr);
  EXPECT_FALSE(barrier->isTrigger());
  auto* button = g->buttonTransform->gameObject().GetComponent<GateButton>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->gateController, g);
  ASSERT_NE(button->anim, nullptr);
  EXPECT_TRUE(button->GetComponent<engine::Collider2D>()->isTrigger());
  auto* noise = g->laserObject->GetComponentInChildren<LaserNoiseParticle>();
  ASSERT_NE(noise, nullptr);
  EXPECT_NE(noise->system, nullptr);
  // Animator states are looked up by name, so renaming one in the template has to be matched
  // wherever it is played.
  for (const char* state : {"On", "Off", "Opening", "Closing"})
    EXPECT_TRUE(g->animator->HasState(state)) << state;
  EXPECT_TRUE(button->anim->HasState("Pressed"));
}

TEST_F(LevelObjectTemplatesTest, BouncyWallHasABouncyColliderAndItsActiveFrame) {
  GameObject* o = t.Build(LevelObjectTemplates::kBouncy);
  auto* b = o->GetComponent<BouncyObject>();
  ASSERT_NE(b, nullptr);
  ASSERT_NE(b->ani, nullptr);
  EXPECT_EQ(b->platformObj, &o->transform());
  auto* wall = o->GetComponentInChildren<BouncyWallObject>();
  ASSERT_NE(wall, nullptr);
  EXPECT_EQ(wall->bouncyObject, b);
  auto* collider = wall->GetComponent<engine::Collider2D>();
  ASSERT_NE(collider, nullptr);
  ASSERT_NE(collider->sharedMaterial(), nullptr);
  EXPECT_GE(collider->sharedMaterial()->bounciness(), 0.9f);
  GameObject* squash = o->FindDeep("Squash");
  ASSERT_NE(squash, nullptr);
  EXPECT_EQ(squash->GetComponent<engine::SpriteRenderer>()->sprite().name(), "objects/bouncy_wall_squash");
  EXPECT_TRUE(b->ani->HasState("Active"));
}

// The level manager's build: each record on a fresh copy of its template under the container; the
// pieces then read back exactly the records they were given (what the level writer relies on).
TEST_F(LevelObjectTemplatesTest, ALevelFilesPiecesReadBackAsTheirRecords) {
  auto level = ReadLevel(ReadFile(std::string(CAPSHOT_FIXTURES_DIR) + "/levels/level12.txt"));
  ASSERT_TRUE(level.has_value());
  // An empty list would let the loops below pass without checking anything, so the fixture level
  // must hold at least one record of all five sorts.
  ASSERT_FALSE(level->platform.empty());
  ASSERT_FALSE(level->teleport.empty());
  ASSERT_FALSE(level->winds.empty());
  ASSERT_FALSE(level->gates.empty());
  ASSERT_FALSE(level->bouncies.empty());
  t.level.started = false;  // laid out, not playing

  std::vector<PlatformObject*> platforms;
  for (const Platform& r : level->platform) {
    platforms.push_back(t.Build(LevelObjectTemplates::kPlatform)->GetComponent<PlatformObject>());
    platforms.back()->Init(r);
  }
  std::vector<TeleportObject*> teleports;
  for (const TeleportObjectData& r : level->teleport) {
    teleports.push_back(t.Build(LevelObjectTemplates::kTeleport)->GetComponent<TeleportObject>());
    teleports.back()->SetData(r);
  }
  std::vector<WindsObject*> winds;
  for (const WindData& r : level->winds) {
    winds.push_back(t.Build(LevelObjectTemplates::kWind)->GetComponent<WindsObject>());
    winds.back()->SetData(r);
  }
  std::vector<GateObject*> gates;
  for (const GateData& r : level->gates) {
    gates.push_back(t.Build(LevelObjectTemplates::kGate)->GetComponent<GateObject>());
    gates.back()->SetData(r);
  }
  std::vector<BouncyObject*> bouncies;
  for (const BouncyWallData& r : level->bouncies) {
    bouncies.push_back(t.Build(LevelObjectTemplates::kBouncy)->GetComponent<BouncyObject>());
    bouncies.back()->SetData(r);
  }
  // The frames let start-up and update code run first, so the comparison also catches pieces that
  // shift or rewrite their data once the world is running.
  t.Frames(2);

  for (size_t i = 0; i < platforms.size(); ++i) {
    Platform expected = level->platform[i];
    // The platform does not give its colour back: r, g and b read as 0 whatever the record held,
    // so they are cleared in the expected copy and the rest must match exactly.
    expected.r = expected.g = expected.b = 0;
    EXPECT_EQ(platforms[i]->getPlatformData(), expected) << "platform " << i;
  }
  for (size_t i = 0; i < teleports.size(); ++i) {
    const TeleportObjectData got = teleports[i]->GetData();
    const TeleportObjectData& want = level->teleport[i];
    EXPECT_NEAR(got.inputObject.postition.x, want.inputObject.postition.x, 1e-5);
    EXPECT_NEAR(got.inputObject.postition.y, want.inputObject.postition.y, 1e-5);
    EXPECT_NEAR(got.outputObject.postition.x, want.outputObject.postition.x, 1e-5);
    EXPECT_NEAR(got.outputObject.postition.y, want.outputObject.postition.y, 1e-5);
    // Both angles are wrapped first because a full turn makes no difference: -90 and 270 name the
    // same direction.
    EXPECT_NEAR(engine::WrapAngle360(got.outputObject.angle.z),
                engine::WrapAngle360(want.outputObject.angle.z), 1e-4);
  }
  for (size_t i = 0; i < winds.size(); ++i) EXPECT_EQ(winds[i]->GetData(), level->winds[i]) << "wind " << i;
  for (size_t i = 0; i < gates.size(); ++i) {
    GateData expected = level->gates[i];
    // GetData leaves this transform at its default, so the expected copy is reset to match; the
    // other gate fields must survive the round trip.
    expected.parentButtonTransform = TransformData{};
    EXPECT_EQ(gates[i]->GetData(), expected) << "gate " << i;
  }
  for (size_t i = 0; i < bouncies.size(); ++i)
    EXPECT_EQ(bouncies[i]->GetData(), level->bouncies[i]) << "bouncy " << i;
}

// Drawn with the software renderer: every piece shows its art where the level puts it.
TEST_F(LevelObjectTemplatesTest, PiecesDrawTheirArtWhereTheyStand) {
  // Set up before anything is loaded or drawn, so that the error count at the end covers the whole
  // test.
  test::LogCapture log;
  t.world.screen() = {270, 480};  // 12 units tall: 40 pixels a unit, centre (135, 240)
  engine::ArtLibrary::Instance().SetRoot(std::string(CAPSHOT_SOURCE_DIR) + "/assets/art");
  engine::Renderer& renderer = engine::InstallHeadlessGraphics(t.world).renderer;
  GameObject* cam = t.world.scene().CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  auto* camera = cam->AddComponent<engine::Camera>();
  // The size is half the view height: 2 * 6 = 12 units over 480 pixels gives 40 a unit. The width
  // shows 270 / 40 = 6.75 units, so pieces must stay within x -3.375 to 3.375.
  camera->SetOrthographicSize(6);
  camera->SetBackgroundColor(engine::Color::Black());

  Platform platform;
  platform.x = -1.5f;
  platform.y = -4;
  platform.scaleX = 2.5f;
  platform.scaleY = 0.6f;
  t.Build(LevelObjectTemplates::kPlatform)->GetComponent<PlatformObject>()->Init(platform);
  TeleportObjectData teleport;
  teleport.inputObject.postition = {-2, 4};
  teleport.outputObject.postition = {2, 4};
  t.Build(LevelObjectTemplates::kTeleport)->GetComponent<TeleportObject>()->SetData(teleport);
  WindData wind;
  wind.position = {1.5f, -1.5f};
  wind.scale = {1, 1};
  t.Build(LevelObjectTemplates::kWind)->GetComponent<WindsObject>()->SetData(wind);
  GateData gate;
  gate.gateTransform.position = {-1.5f, 0.5f};
  gate.gateTransform.scale = {1, 1};
  gate.doorTransform.scale = {1, 1};
  // The button's position counts from the gate: 0.5 + 2 = 2.5, which is why its coverage is
  // measured around (-1.5, 2.5).
  gate.buttonTransform.position = {0, 2};
  gate.buttonTransform.scale = {1, 1};
  t.Build(LevelObjectTemplates::kGate)->GetComponent<GateObject>()->SetData(gate);
  BouncyWallData bouncy;
  bouncy.transform.position = {1.5f, 1};
  bouncy.transform.scale = {1, 1};
  t.Build(LevelObjectTemplates::kBouncy)->GetComponent<BouncyObject>()->SetData(bouncy);
  t.Frames(3);

  const engine::RgbaImage frame = renderer.Capture();
  ASSERT_EQ(frame.width(), 270);
  renderer.SaveCapture(test::BuildDir() + "/level_objects.png");
  // Share of drawn (not background) pixels in a box of half size (hx, hy) units around a point.
  auto covered = [&](engine::Vec2 at, float hx, float hy) {
    int drawn = 0, all = 0;
    // Image rows run downwards while y runs upwards, hence the subtraction. The platform's box, y
    // -4.35 to -3.65 and x -2.7 to -0.3, becomes about rows 386 to 414 and columns 27 to 123. The
    // box is not clipped, so it has to lie inside the frame.
    for (int y = static_cast<int>(240 - (at.y + hy) * 40); y < static_cast<int>(240 - (at.y - hy) * 40); ++y)
      for (int x = static_cast<int>(135 + (at.x - hx) * 40); x < static_cast<int>(135 + (at.x + hx) * 40);
           ++x) {
        const auto p = frame.At(x, y);
        // One channel above 24 is enough to count as drawn, so near-black pixels count as
        // background.
        drawn += (p.r > 24 || p.g > 24 || p.b > 24) ? 1 : 0;
        ++all;
      }
    // A box too small to hold a pixel gives 0 rather than a division by zero; the cast keeps the
    // fraction that integer division would drop.
    return all ? static_cast<float>(drawn) / all : 0.0f;
  };
  EXPECT_GT(covered({-1.5f, -4}, 1.2f, 0.35f), 0.8f) << "platform";
  EXPECT_GT(covered({-2, 4}, 0.5f, 0.5f), 0.4f) << "teleport entry";
  EXPECT_GT(covered({2, 4}, 0.5f, 0.5f), 0.3f) << "teleport exit";
  EXPECT_GT(covered({1.5f, -1.5f}, 1.2f, 0.6f), 0.5f) << "wind";
  EXPECT_GT(covered({-1.5f, 0.5f}, 0.1f, 0.7f), 0.8f) << "laser beam";
  EXPECT_GT(covered({-1.5f, 2.5f}, 0.45f, 0.25f), 0.4f) << "gate button";
  EXPECT_GT(covered({1.5f, 1}, 0.75f, 0.3f), 0.5f) << "bouncy wall";
  // This spot lies at the platform's height, just to the right of it, and guards against a
  // background that counts as drawn, which would let the checks above pass with nothing there.
  EXPECT_LT(covered({0.2f, -4}, 0.2f, 0.2f), 0.05f) << "empty space";
  EXPECT_EQ(log.ErrorCount(), 0u);
}

}  // namespace
}  // namespace capshot
