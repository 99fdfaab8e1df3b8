/*
 * Checks a component that loads effects from a list, one at a time, in front of its own camera,
 * which draws them into a texture that billboards in the level show through a shared material. The
 * Effects fixture builds the world, the templates, the camera and the stage. Next() requests an
 * effect and counts the callback in `done`, and Frames() runs the frames a load needs to finish.
 * The tests cover the texture size, the cycling through the list, and requests that overlap, fail
 * or are cut short. The last two bring in the billboard itself.
 */
#include "game/objects/BillBoardCamera.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/objects/BillBoard.h"
#include "support/LogCapture.h"

namespace capshot {
namespace {

using test::LogCapture;

// An effect: a red square on the stage.
engine::GameObject* RedSquare(engine::Scene& scene, engine::GameObject* parent) {
  engine::GameObject* o = scene.CreateObject("RedSquare", parent);
  auto* sr = o->AddComponent<engine::SpriteRenderer>();
  sr->SetSprite(engine::Sprite::Art("shapes/red_square"));
  sr->SetSize({2, 2});
  // A nested child, so that the tests can tell a layer set on the whole effect from one set on its
  // root alone.
  engine::GameObject* child = scene.CreateObject("Inner", o);
  child->AddComponent<engine::SpriteRenderer>()->SetSprite(engine::Sprite::Art("shapes/red_square"));
  return o;
}

// The names are given without the "Particles/" prefix under which the templates are registered. A
// name without a template stands for a load that finds nothing.
struct Effects {
  engine::World world;
  BillBoardCamera* effects = nullptr;
  engine::Camera* camera = nullptr;
  engine::GameObject* stage = nullptr;
  int done = 0;

  explicit Effects(std::vector<std::string> names, engine::Screen screen = {200, 400}) {
    // Set before the camera is built, because the texture is sized for the screen at its first use
    // and that comes during construction.
    world.screen() = screen;
    engine::ArtLibrary::Instance().SetRoot(std::string(CAPSHOT_FIXTURES_DIR) + "/render");
    world.templates().Register("Particles/red", RedSquare);
    world.templates().Register("Particles/blue", [](engine::Scene& s, engine::GameObject* parent) {
      return s.CreateObject("Blue", parent);
    });
    // Fails while it is being built, unlike a missing name, which fails at the lookup.
    world.templates().Register("Particles/broken",
                               [](engine::Scene&, engine::GameObject*) -> engine::GameObject* {
                                 throw std::runtime_error("half an effect");
                               });
    // The component needs its camera, stage, material and list when it wakes, so they are all
    // assigned before EndConstruction.
    world.scene().BeginConstruction();
    engine::GameObject* o = world.scene().CreateObject("BillBoardCamera");
    o->transform().SetPosition({100, 100, -10});
    camera = o->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(1);
    camera->SetCullingMask(1u << BillBoardCamera::kEffectsLayer);
    camera->SetBackgroundColor({0, 0, 0, 0});
    stage = world.scene().CreateObject("Effects", o);
    // Ten units in front of the camera, which puts the effects at z = 0 in the world.
    stage->transform().SetLocalPosition({0, 0, 10});
    effects = o->AddComponent<BillBoardCamera>();
    effects->currentCamera = camera;
    effects->effectParent = stage;
    effects->material = std::make_shared<engine::Material>("Billboard");
    effects->effects = std::move(names);
    world.scene().EndConstruction();
  }
  void Next() {
    // Counts finished requests, not successes: a failed load or an empty list calls back too.
    effects->RandomNewBillboardScreen([this] { ++done; });
  }
  void Frames(int n = 2) { world.RunFrames(n, 1.0 / 60); }
  std::string Shown() const {
    // The reference gives null once its object is destroyed, so an effect that is gone reads as
    // "".
    engine::GameObject* shown = effects->currenctEffectOBJ.get();
    return shown ? shown->name() : "";
  }
};

TEST(BillBoardCamera, ScreensUpTo650PixelsWideGetTheSmallTexture) {
  struct Case {
    int width, side, depth;
  };
  // 650 and 651 sit on either side of the limit: 650 still gets 256 pixels and 16 depth bits, 651
  // gets 512 and 24.
  for (const Case c : {Case{320, 256, 16}, Case{640, 256, 16}, Case{650, 256, 16}, Case{651, 512, 24},
                       Case{1080, 512, 24}}) {
    // A fresh world for each case, since a world keeps the texture it made first.
    engine::World world;
    world.screen() = {c.width, c.width * 2};
    const auto texture = BillBoardCamera::ParticleTexture();
    EXPECT_EQ(texture->width(), c.side) << c.width;
    EXPECT_EQ(texture->height(), c.side) << c.width;
    EXPECT_EQ(texture->depthBits(), c.depth) << c.width;
  }
}

TEST(BillBoardCamera, OneTextureAWorldMadeForTheScreenOfItsFirstUse) {
  engine::World world;
  world.screen() = {640, 1136};
  const auto first = BillBoardCamera::ParticleTexture();
  // A 1080 pixel screen would get 512, but the 256 texture made for 640 stays in use.
  world.screen() = {1080, 1920};
  EXPECT_EQ(BillBoardCamera::ParticleTexture(), first);
  engine::World other;
  other.screen() = {1080, 1920};
  EXPECT_EQ(BillBoardCamera::ParticleTexture()->width(), 512);  // `other` is now the current world
}

TEST(BillBoardCamera, WhenCreatedItDrawsIntoTheSharedTextureThatTheMaterialShows) {
  Effects fx({"red"});
  EXPECT_EQ(BillBoardCamera::Instance(), fx.effects);
  const auto texture = BillBoardCamera::ParticleTexture();
  EXPECT_EQ(fx.camera->targetTexture(), texture);
  // The material holds a sprite that wraps the render texture, so the comparison goes through
  // renderTexture().
  const engine::Sprite* main = fx.effects->material->GetTexture(engine::Material::kMainTexture);
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->renderTexture(), texture);
  // -1 means nothing was requested yet; the first request moves the index to 0.
  EXPECT_EQ(fx.effects->curEffectIndex, -1);
}

TEST(BillBoardCamera, EachRequestShowsTheNextEffectOnItsLayerAndWrapsAround) {
  Effects fx({"red", "blue"});
  fx.Next();
  EXPECT_EQ(fx.done, 0);  // the effect comes after its load
  fx.Frames();
  EXPECT_EQ(fx.done, 1);
  ASSERT_EQ(fx.Shown(), "RedSquare");
  // A reference rather than a plain pointer, because the object is destroyed by the next request
  // and the test must still be able to ask about it.
  const engine::Ref<engine::GameObject> redShown = fx.effects->currenctEffectOBJ;
  engine::GameObject* red = redShown.get();
  EXPECT_EQ(red->parent(), fx.stage);
  EXPECT_EQ(red->layer(), BillBoardCamera::kEffectsLayer);
  EXPECT_EQ(red->children().at(0)->layer(), BillBoardCamera::kEffectsLayer);
  fx.Next();
  fx.Frames();
  EXPECT_EQ(fx.Shown(), "Blue");
  EXPECT_EQ(redShown.get(), nullptr);  // one effect at a time
  fx.Next();
  fx.Frames();
  EXPECT_EQ(fx.Shown(), "RedSquare");
  EXPECT_EQ(fx.done, 3);
  // Three requests on two names take the index through 0, 1 and 0.
  EXPECT_EQ(fx.effects->curEffectIndex, 0);
}

TEST(BillBoardCamera, ARequestWhileOneLoadsIsIgnored) {
  Effects fx({"red", "blue"});
  fx.Next();
  // Dropped as a whole: its callback is not called and the index does not move on, so `done` stays
  // at 1 and the index at 0.
  fx.Next();
  fx.Frames();
  EXPECT_EQ(fx.done, 1);
  EXPECT_EQ(fx.Shown(), "RedSquare");
  EXPECT_EQ(fx.effects->curEffectIndex, 0);
}

TEST(BillBoardCamera, ACallbackMayAskForTheNextEffectAtOnce) {
  Effects fx({"red", "blue"});
  // The component must count as idle again before it calls back, or the inner request would be
  // ignored. This outer callback does not count itself, so `done` reaches 1 through the inner one.
  // Four frames leave two for each load.
  fx.effects->RandomNewBillboardScreen([&fx] { fx.Next(); });
  fx.Frames(4);
  EXPECT_EQ(fx.done, 1);
  EXPECT_EQ(fx.Shown(), "Blue");
}

// An effect that plays on into the next level leaves the level's particle draws as they were.
TEST(BillBoardCamera, EffectParticlesDrawNothingFromTheLevelsParticleStream) {
  auto levelDraw = [](bool withEffect) {
    Effects fx({"sparks"});
    fx.world.templates().Register("Particles/sparks", [](engine::Scene& s, engine::GameObject* parent) {
      engine::GameObject* o = s.CreateObject("Sparks", parent);
      // At 50 a second, three frames of 1/60 s are worth 2.5 particles, so an effect that drew
      // from the level's stream would shift it.
      o->AddComponent<engine::ParticleSystem>()->emission.rateOverTime = 50;
      return o;
    });
    if (withEffect) {
      fx.Next();
      fx.Frames(3);
    }
    fx.world.random().Restart(4);  // a level loads
    fx.Frames(3);                  // the effect emits on
    // The next value depends on how many were drawn since the restart, so equal values mean the
    // effect took none.
    return fx.world.random().Stream("particles").NextU64();
  };
  EXPECT_EQ(levelDraw(true), levelDraw(false));
}

TEST(BillBoardCamera, AFailedLoadIsLoggedAndTheNextRequestStillLoads) {
  // The index moves on past a failure, so the three requests try the three names in turn.
  Effects fx({"missing", "broken", "blue"});
  LogCapture log;
  fx.Next();
  fx.Frames();
  EXPECT_TRUE(log.ContainsError("Particles/missing"));
  EXPECT_EQ(fx.done, 1);  // whoever waits goes on
  EXPECT_EQ(fx.Shown(), "");
  EXPECT_FALSE(fx.effects->IsLoading());
  fx.Next();
  fx.Frames();
  EXPECT_TRUE(log.ContainsError("Particles/broken"));
  EXPECT_EQ(fx.done, 2);
  fx.Next();
  fx.Frames();
  EXPECT_EQ(fx.Shown(), "Blue");
  EXPECT_EQ(fx.done, 3);
}

TEST(BillBoardCamera, AnEmptyEffectListIsLoggedAndNeverBlocksLaterRequests) {
  Effects fx({});
  LogCapture log;
  fx.Next();
  EXPECT_TRUE(log.ContainsError("no billboard effects"));
  // No frame has run yet: with nothing to load, the callback comes within the request itself.
  EXPECT_EQ(fx.done, 1);
  EXPECT_FALSE(fx.effects->IsLoading());
  fx.effects->effects = {"blue"};
  fx.Next();
  fx.Frames();
  EXPECT_EQ(fx.Shown(), "Blue");
  EXPECT_EQ(fx.done, 2);
}

TEST(BillBoardCamera, ALoadCutShortByHidingTheCameraDoesNotBlockTheNextRequest) {
  Effects fx({"red", "blue"});
  fx.Next();
  // Switched off before any frame has run, so the load is still under way.
  fx.effects->gameObject().SetActive(false);
  fx.Frames();
  fx.effects->gameObject().SetActive(true);
  fx.Frames();
  // Whether the interrupted request calls back is left open; only the later one must, exactly
  // once.
  const int before = fx.done;
  fx.Next();
  fx.Frames();
  EXPECT_EQ(fx.done, before + 1);
  EXPECT_NE(fx.Shown(), "");
}

TEST(BillBoardCamera, AListShortenedUnderTheIndexStartsAgainFromTheFirst) {
  Effects fx({"red", "blue"});
  fx.Next();
  fx.Frames();
  fx.Next();
  fx.Frames();
  // The index stands at 1 here, past the end of the new list, so the next request must go back to
  // 0.
  fx.effects->effects = {"red"};
  fx.Next();
  fx.Frames();
  EXPECT_EQ(fx.Shown(), "RedSquare");
  EXPECT_EQ(fx.effects->curEffectIndex, 0);
}

// The effect reaches the screen only through the billboard: the level camera never sees its layer.
TEST(BillBoardCamera, ABillboardShowsWhatTheEffectsCameraDraws) {
  Effects fx({"red"});
  auto& renderer = fx.world.AddSystem(engine::Renderer::CreateHeadless(fx.world));
  engine::GameObject* main = fx.world.scene().CreateObject("Main Camera");
  main->SetTag("MainCamera");
  main->transform().SetPosition({0, 0, -10});
  auto* level = main->AddComponent<engine::Camera>();
  level->SetOrthographicSize(4);  // 50 px a unit
  level->SetBackgroundColor(engine::Color::Black());
  // The complement of the effects camera's mask: everything but the effects layer.
  level->SetCullingMask(~(1u << BillBoardCamera::kEffectsLayer));
  // The stage in the level camera's view too, to show it is the layer that hides it.
  fx.effects->gameObject().transform().SetPosition({1, 0, -10});

  // Built after the effects camera, so the board finds the shared material as soon as it wakes,
  // before any effect is loaded.
  fx.world.scene().BeginConstruction();
  engine::GameObject* board = fx.world.scene().CreateObject("BillBoard");
  board->transform().SetPosition({-1, 0, 0});
  auto* sr = board->AddComponent<engine::SpriteRenderer>();
  sr->SetSprite(engine::Sprite::Art("shapes/white_square"));
  sr->SetSize({1, 1});
  board->AddComponent<BillBoard>()->meshRenderer = sr;
  fx.world.scene().EndConstruction();
  EXPECT_EQ(sr->sharedMaterial(), fx.effects->material);

  fx.Next();
  fx.Frames(3);
  const engine::RgbaImage frame = renderer.Capture();
  // The level view is 200 pixels or 4 units wide with x = 0 at pixel 100, so the board at -1 is at
  // 50 and the stage at 1 is at 150.
  const auto board_px = frame.At(50, 200), stage_px = frame.At(150, 200);
  EXPECT_GT(board_px.r, 200);
  // The board's own sprite is white, so low green shows that the red effect has replaced it. The 2
  // by 2 square fills the effects camera's 2 unit view.
  EXPECT_LT(board_px.g, 40);
  EXPECT_LT(stage_px.r, 40);  // the effect itself stays off the level's picture
}

TEST(BillBoard, MadeBeforeTheEffectsCameraItStaysHiddenUntilItCanShowTheEffects) {
  engine::World world;
  world.scene().BeginConstruction();
  engine::GameObject* board = world.scene().CreateObject("BillBoard");
  auto* sr = board->AddComponent<engine::SpriteRenderer>();
  board->AddComponent<BillBoard>()->meshRenderer = sr;
  world.scene().EndConstruction();
  EXPECT_FALSE(sr->enabled());
  engine::GameObject* cam = world.scene().CreateObject("BillBoardCamera");
  auto* effects = cam->AddComponent<BillBoardCamera>();
  effects->material = std::make_shared<engine::Material>("Billboard");
  // The board looks for the effects camera when it is switched on, so it is hidden and shown once
  // the camera has its material.
  board->SetActive(false);
  board->SetActive(true);
  EXPECT_TRUE(sr->enabled());
  EXPECT_EQ(sr->sharedMaterial(), effects->material);
}

}  // namespace
}  // namespace capshot
