#include "game/app/GameApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpSystem.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/Storage.h"
#include "engine/ui/InputRouter.h"
#include "game/editor/LevelEditor.h"
#include "game/progress/CurrencySettings.h"
#include "game/screens/EditorSwitch.h"
#include "platform/device/DeviceFacts.h"
#include "support/AppTestRun.h"
#include "support/BuildDir.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace capshot {
namespace {

namespace fs = std::filesystem;
using test::AppRun;
using test::HeadlessCommandLine;
using test::SourcePath;
using test::TempDir;

// Only the systems: no scene, so each test places what it needs.
void InstallOnly(engine::World& world, engine::AppContext& context) { InstallGameSystems(world, context); }

TEST(ResolveAppFolders, GivenFoldersAreUsedAndTheArtSitsBesideTheStreamingAssets) {
  TempDir dir;
  engine::CommandLine cl = HeadlessCommandLine(dir);
  cl.assetsDir = SourcePath("assets/streaming/");  // a trailing separator names the same folder
  AppFolders folders;
  std::string error;
  ASSERT_TRUE(ResolveAppFolders(cl, folders, error)) << error;
  EXPECT_EQ(folders.persistentData, dir.File("data"));
  EXPECT_TRUE(fs::equivalent(folders.streamingAssets, SourcePath("assets/streaming")));
  EXPECT_TRUE(fs::equivalent(folders.art, SourcePath("assets/art")));
  EXPECT_EQ(folders.settingsFile, SourcePath("assets/config/settings.json"));

  // A path relative to the working folder finds the art beside it just the same.
  cl.assetsDir = fs::relative(SourcePath("assets/streaming"), fs::current_path()).string();
  ASSERT_TRUE(ResolveAppFolders(cl, folders, error)) << error;
  EXPECT_TRUE(fs::equivalent(folders.streamingAssets, SourcePath("assets/streaming")));
  EXPECT_TRUE(fs::equivalent(folders.art, SourcePath("assets/art")));
}

// Whether the folder search from the test binary (<build>/tests) reaches the source tree: only when
// the build folder sits inside it, at most a few folders down.
bool SourceTreeAboveTheTests() {
  const fs::path tests = (fs::path(test::BuildDir()) / "tests").lexically_normal();
  const fs::path relative = tests.lexically_relative(fs::path(CAPSHOT_SOURCE_DIR).lexically_normal());
  if (relative.empty() || *relative.begin() == "..") return false;
  return std::distance(relative.begin(), relative.end()) <= 4;
}

TEST(ResolveAppFolders, WithoutFlagsTheSourceTreeAssetsAboveTheBinaryAreFound) {
  if (!SourceTreeAboveTheTests())
    GTEST_SKIP() << "the build folder " << test::BuildDir() << " is outside the sources";
  engine::CommandLine cl;
  cl.dataDir = "unused";
  AppFolders folders;
  std::string error;
  ASSERT_TRUE(ResolveAppFolders(cl, folders, error)) << error;
  // The test binary lives in build/tests; the shipped assets are in the source tree around it.
  EXPECT_TRUE(fs::equivalent(folders.streamingAssets, SourcePath("assets/streaming")));
  EXPECT_TRUE(fs::equivalent(folders.art, SourcePath("assets/art")));
  // Tests run in the build folder, where there is no assets/config: the settings beside the assets.
  ASSERT_TRUE(fs::is_regular_file(folders.settingsFile)) << folders.settingsFile;
  EXPECT_TRUE(fs::equivalent(folders.settingsFile, SourcePath("assets/config/settings.json")));
}

TEST(ResolveAppFolders, AMissingStreamingFolderIsRefusedButAUrlIsTakenAsGiven) {
  TempDir dir;
  engine::CommandLine cl = HeadlessCommandLine(dir);
  cl.assetsDir = dir.File("no-such-folder");
  AppFolders folders;
  std::string error;
  EXPECT_FALSE(ResolveAppFolders(cl, folders, error));
  EXPECT_NE(error.find("streaming assets folder not found"), std::string::npos) << error;

  cl.assetsDir = engine::DataFolders::ToFileUrl(SourcePath("assets/streaming"));
  ASSERT_TRUE(ResolveAppFolders(cl, folders, error)) << error;
  EXPECT_EQ(folders.streamingAssets, cl.assetsDir);
  EXPECT_TRUE(fs::equivalent(folders.art, SourcePath("assets/art")));
}

TEST(GameApp, InstallsEverySystemAndLoadsTheSettings) {
  TempDir dir;
  AppRun run;
  engine::CommandLine cl = HeadlessCommandLine(dir);
  cl.frames = 1;
  ASSERT_EQ(run.Run(cl, InstallOnly), 0);
  engine::World& world = *run.world;
  EXPECT_NE(world.GetSystem<engine::HttpSystem>(), nullptr);
  EXPECT_NE(world.GetSystem<engine::PhysicsWorld2D>(), nullptr);
  EXPECT_NE(world.GetSystem<engine::InputRouter>(), nullptr);
  const auto* audio = world.GetSystem<engine::AudioSystem>();
  ASSERT_NE(audio, nullptr);
  if (audio->deviceOpen()) {
    EXPECT_EQ(audio->driverName(), "dummy");  // nothing is heard headless
  }
  ASSERT_NE(world.GetSystem<engine::Renderer>(), nullptr);
  EXPECT_TRUE(world.GetSystem<engine::Renderer>()->headless());

  EXPECT_TRUE(fs::is_regular_file(dir.File("data/prefs.db")));
  EXPECT_TRUE(engine::Storage::Instance().prefs.IsOpen());
  EXPECT_TRUE(fs::equivalent(engine::ArtLibrary::Instance().root(), SourcePath("assets/art")));

  const GameInfoLoadResult expected = GameInfo::Load(SourcePath("assets/config/settings.json"));
  ASSERT_TRUE(expected.ok);
  EXPECT_EQ(GameApp::Instance().gameInfo.bundleId, expected.info.bundleId);
  EXPECT_EQ(GameApp::Instance().gameInfo.apiURL, expected.info.apiURL);
  EXPECT_EQ(CurrencySettings::PrivateKey(), expected.info.currencyPrivateKey);
  EXPECT_TRUE(GameApp::Instance().headless);

  EXPECT_TRUE(run.context.capture);
  EXPECT_TRUE(run.context.worldToScreen);
  EXPECT_TRUE(run.context.renderDeviceReset);
}

// The level editor writes level files into the assets: only a designer's run (--edit) has it, and
// only there does the settings' debug switch have somewhere to go.
TEST(GameApp, OnlyARunStartedWithEditHasTheLevelEditor) {
  for (const bool edit : {false, true}) {
    SCOPED_TRACE(edit ? "--edit" : "a player's run");
    TempDir dir;
    AppRun run;
    engine::CommandLine cl = HeadlessCommandLine(dir);
    cl.frames = 2;
    cl.edit = edit;
    ASSERT_EQ(run.Run(cl, SetUpGame), 0);
    EXPECT_EQ(run.world->scene().FindObjectOfType<LevelEditor>(true) != nullptr, edit);
    EXPECT_EQ(static_cast<bool>(EditorSwitch::Of(*run.world).open), edit);
  }
}

// Network answers come in wall-clock time, so a headless run stays offline unless asked: otherwise the
// frame boot ends on (and what a replay shows) would follow the machine's speed.
TEST(GameApp, AHeadlessRunIsOfflineUnlessAskedOnline) {
  for (const bool online : {false, true}) {
    SCOPED_TRACE(online ? "--online" : "offline");
    TempDir dir;
    AppRun run;
    engine::CommandLine cl = HeadlessCommandLine(dir);
    cl.frames = 1;
    cl.online = online;
    ASSERT_EQ(run.Run(cl, InstallOnly), 0);
    EXPECT_EQ(platform::DeviceFacts::Get().IsNetworkReachable(), online);
  }
}

// The one fatal start-up condition: no settings record.
TEST(GameApp, MissingOrUnreadableSettingsStopTheRunWithTheFatalMessage) {
  TempDir dir;
  const struct {
    const char* name;
    std::string config;
  } cases[] = {
      {"missing", dir.File("absent.json")},
      {"not json", test::WriteText(dir, "broken.json", "{ this is not json")},
      {"a folder", dir.path().string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::LogCapture log;
    AppRun run;
    engine::CommandLine cl = HeadlessCommandLine(dir);
    cl.frames = 5;
    cl.configFile = c.config;
    EXPECT_EQ(run.Run(cl), engine::kExitFailure);
    EXPECT_EQ(run.frames, 0);
    EXPECT_TRUE(log.ContainsError(GameInfo::kMissingMessage));
    EXPECT_EQ(run.world->GetSystem<engine::Renderer>(), nullptr);
  }
}

// A headless run writes its screenshot while the game pauses and quits: the same file the capture hook
// writes on the spot, and a file it cannot write still fails the run with the reason logged.
TEST(GameApp, AHeadlessScreenshotWrittenWhileTheGameQuitsIsTheCapturedFrame) {
  TempDir shots;
  const auto shoot = [](const std::string& path, bool whileQuitting) {
    TempDir dir;
    AppRun run;
    engine::CommandLine cl = HeadlessCommandLine(dir);
    cl.frames = 20;
    cl.seed = 3;
    cl.screenshot = path;
    return run.Run(cl, [whileQuitting](engine::World& w, engine::AppContext& ctx) {
      test::SetUpDemo(w, ctx);
      if (!whileQuitting) ctx.captureImage = nullptr;  // then the capture hook writes it on the spot
    });
  };
  const auto bytes = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  ASSERT_EQ(shoot(shots.File("while-quitting.png"), true), engine::kExitOk);
  ASSERT_EQ(shoot(shots.File("on-the-spot.png"), false), engine::kExitOk);
  const std::string written = bytes(shots.File("while-quitting.png"));
  ASSERT_FALSE(written.empty());
  EXPECT_TRUE(written == bytes(shots.File("on-the-spot.png")));

  test::LogCapture log;
  EXPECT_EQ(shoot(shots.File("no-such-folder/shot.png"), true), engine::kExitFailure);
  EXPECT_TRUE(log.ContainsError("cannot save screenshot"));
  EXPECT_TRUE(log.ContainsError("no-such-folder"));
}

TEST(GameApp, AnUnusableDataFolderStopsTheRunWithAClearError) {
  TempDir dir;
  test::LogCapture log;
  AppRun run;
  engine::CommandLine cl = HeadlessCommandLine(dir);
  cl.frames = 5;
  cl.dataDir = test::WriteText(dir, "plain-file", "x") + "/data";  // below a file: cannot be made
  EXPECT_EQ(run.Run(cl), engine::kExitFailure);
  EXPECT_TRUE(log.ContainsError("cannot open the saved data in"));
  EXPECT_TRUE(fs::is_regular_file(dir.File("plain-file")));
}

// What each hook is wired to, on a world with only the systems installed (as the headless runner
// would set it up, without running it).
class GameAppHooks : public ::testing::Test {
 protected:
  void SetUp() override {
    world_.screen() = {540, 960};
    context_.commandLine = HeadlessCommandLine(dir_);
    context_.headless = true;
    context_.gameArea = {0, 0, 540, 960};
    InstallGameSystems(world_, context_);
  }
  engine::World& world() { return world_; }
  engine::Camera* AddCamera(engine::Vec2 at, float size) {
    engine::GameObject* o = world().scene().CreateObject("Main Camera");
    o->SetTag("MainCamera");
    o->transform().SetPosition({at, -10});
    auto* cam = o->AddComponent<engine::Camera>();
    cam->SetOrthographicSize(size);
    cam->SetBackgroundColor({0, 0, 1, 1});
    return cam;
  }
  engine::GameObject* AddBox(const std::string& name, engine::Vec2 at, engine::Vec2 size, bool dynamic) {
    engine::GameObject* o = world().scene().CreateObject(name);
    o->transform().SetPosition({at, 0});
    if (dynamic) o->AddComponent<engine::Rigidbody2D>();
    o->AddComponent<engine::BoxCollider2D>()->SetSize(size);
    return o;
  }

  TempDir dir_;
  engine::World world_;
  engine::AppContext context_;
};

TEST_F(GameAppHooks, WorldPointsGoThroughTheMainCamera) {
  AddCamera({2, 1}, 5);
  const engine::Vec2 centre = context_.worldToScreen({2, 1});
  EXPECT_FLOAT_EQ(centre.x, 270);
  EXPECT_FLOAT_EQ(centre.y, 480);
  // 960 pixels for 10 units: one unit up is 96 pixels nearer the top.
  const engine::Vec2 above = context_.worldToScreen({2, 2});
  EXPECT_FLOAT_EQ(above.y, 384);
}

TEST_F(GameAppHooks, WorldPointsWithoutACameraLandOffTheScreenWithOneError) {
  test::LogCapture log;
  const engine::Vec2 p = context_.worldToScreen({0, 0});
  context_.worldToScreen({1, 1});
  EXPECT_LT(p.x, 0);
  EXPECT_LT(p.y, 0);
  EXPECT_EQ(log.ErrorCount(), 1u);
}

TEST_F(GameAppHooks, ThePickerReportsTheObjectsOfTheCollidersUnderThePoint) {
  AddCamera({0, 0}, 5);
  engine::GameObject* a = AddBox("a", {0, 0}, {2, 2}, false);
  engine::GameObject* b = AddBox("b", {0.5f, 0}, {1, 1}, true);
  AddBox("far", {3, 3}, {1, 1}, false);
  auto* router = world().GetSystem<engine::InputRouter>();
  const std::vector<engine::GameObject*> both = router->PickWorld(context_.worldToScreen({0.6f, 0.1f}));
  ASSERT_EQ(both.size(), 2u);
  EXPECT_NE(std::find(both.begin(), both.end(), a), both.end());
  EXPECT_NE(std::find(both.begin(), both.end(), b), both.end());
  const std::vector<engine::GameObject*> one = router->PickWorld(context_.worldToScreen({-0.8f, 0.8f}));
  EXPECT_EQ(one, std::vector<engine::GameObject*>{a});
  EXPECT_TRUE(router->PickWorld(context_.worldToScreen({-3, -3})).empty());
}

class ParticleCatcher : public engine::Component {
 public:
  int hits = 0;
  engine::GameObject* from = nullptr;

 protected:
  void OnParticleCollision(engine::GameObject& other, engine::GameObject& emitter) override {
    ++hits;
    EXPECT_EQ(&other, &gameObject());
    from = &emitter;
  }
};

TEST_F(GameAppHooks, CollidingParticlesReachTheObjectTheyHit) {
  engine::GameObject* target = AddBox("target", {0, -2}, {4, 0.5f}, false);
  auto* catcher = target->AddComponent<ParticleCatcher>();
  engine::GameObject* emitter = world().scene().CreateObject("emitter");
  emitter->transform().SetPosition({0, 1, 0});
  auto* ps = emitter->AddComponent<engine::ParticleSystem>();
  ps->main.startSpeed = 12;
  ps->main.startLifetime = 2;
  ps->shape.directionAngle = -90;
  ps->collision.enabled = true;
  ps->collision.lifetimeLoss = 1;
  ps->emission.rateOverTime = 30;

  const auto& hooks = engine::ParticleCollisionHooks::Instance();
  ASSERT_TRUE(hooks.query);
  const auto hit = hooks.query({0, 1}, {0, -3}, 0.05f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, target);
  EXPECT_NEAR(hit->point.y, -1.75f, 1e-3f);

  world().RunSeconds(1.0);
  EXPECT_GT(catcher->hits, 0);
  EXPECT_EQ(catcher->from, emitter);
}

TEST_F(GameAppHooks, BodiesAreDrawnAtTheirInterpolatedPose) {
  engine::Camera* cam = AddCamera({0, 0}, 5);
  engine::GameObject* box = AddBox("falling", {0, 3}, {1, 1}, true);
  auto* sprite = box->AddComponent<engine::SpriteRenderer>();
  sprite->SetSprite(engine::Sprite::Art("objects/platform_tint"));
  sprite->SetSize({1, 1});
  sprite->SetColor({1, 0, 0, 1});
  auto* rb = box->GetComponent<engine::Rigidbody2D>();
  rb->SetGravityScale(0);
  rb->SetVelocity({0, -60});  // 1.2 units a step, so the halfway pose is far from either step's
  auto* renderer = world().GetSystem<engine::Renderer>();
  renderer->SetRenderingEnabled(true);  // each frame drawn, as in a window
  // Frames of 1/100 s against 1/50 s steps: every other frame draws halfway between two steps.
  for (int i = 0; i < 5; ++i) world().RunFrame(0.01);
  const float alpha = world().interpolation();
  ASSERT_GT(alpha, 0.2f);
  ASSERT_LT(alpha, 0.8f);
  const engine::Vec2 drawn = engine::Vec2::Lerp(rb->previousPosition(), rb->position(), alpha);
  ASSERT_GT(engine::Vec2::Distance(drawn, rb->position()), 0.5f);
  const engine::RgbaImage image = renderer->Capture();
  auto redAt = [&](engine::Vec2 world) {
    const engine::Vec2 p = cam->WorldToScreenPoint(world);
    const auto px = image.At(static_cast<int>(p.x), static_cast<int>(p.y));
    return px.r > 200 && px.b < 80;
  };
  EXPECT_TRUE(redAt(drawn));
  EXPECT_TRUE(redAt(drawn + engine::Vec2{0, 0.35f}));             // above where the last step put it
  EXPECT_FALSE(redAt(rb->position() + engine::Vec2{0, -0.25f}));  // inside the last step's box only
}

TEST_F(GameAppHooks, CaptureWritesTheFrameAndADeviceResetRemakesTextures) {
  AddCamera({0, 0}, 5);
  auto* renderer = world().GetSystem<engine::Renderer>();
  world().RunFrame(1.0 / 60);
  const std::string path = dir_.File("shot.png");
  ASSERT_TRUE(context_.capture(path));
  const std::optional<engine::RgbaImage> image = engine::RgbaImage::LoadFile(path);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width(), 540);
  EXPECT_EQ(image->height(), 960);
  EXPECT_GT(image->At(10, 10).b, 240);
  EXPECT_FALSE(context_.capture(dir_.File("no-such-folder/shot.png")));

  const int64_t generation = renderer->textureGeneration();
  context_.renderDeviceReset();
  EXPECT_GT(renderer->textureGeneration(), generation);
}

}  // namespace
}  // namespace capshot
