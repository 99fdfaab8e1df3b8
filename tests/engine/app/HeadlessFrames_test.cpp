/*
 * Checks that a headless run which draws only the frame it captures gives the same picture as a
 * world that keeps its renderer drawing throughout. The same moving, colour-changing scene is
 * built in two worlds: the first goes through the runner and its capture hook, the second is
 * stepped for as many frames as the first one ran. The two images must then match pixel for pixel.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/HeadlessRunner.h"
#include "engine/core/Engine.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tasks/Awaitables.h"
#include "support/BuildDir.h"

namespace {

// Slides right every frame, is red while the frame is drawn and turns blue once the frame's drawing
// is over: a picture drawn at the wrong point of the frame, or of the wrong frame, differs.
class Slider : public engine::Component {
 public:
  engine::SpriteRenderer* sprite = nullptr;

 protected:
  void Start() override { StartTask(TurnBlueAtFrameEnd()); }
  void Update() override {
    // The step is fixed per frame and ignores elapsed time, so the position gives away the frame
    // number: after 40 frames the box has moved 0.4 right and 0.2 up.
    transform().SetPosition(transform().position() + engine::Vec3{0.01f, 0.005f, 0});
    sprite->SetColor({1, 0, 0, 1});
  }

 private:
  // Update paints the box red again on the following frame. Waiting for that frame before asking
  // for another end of frame keeps this to one recolouring per frame.
  engine::Task TurnBlueAtFrameEnd() {
    for (;;) {
      co_await engine::EndOfFrame();
      sprite->SetColor({0, 0, 1, 1});
      co_await engine::NextFrame();
    }
  }
};

// Both worlds are built here, so any difference between the images comes from when they were drawn
// and not from the scene. The art root is set first because the sprite is looked up by a name
// below it.
engine::Renderer* BuildScene(engine::World& world) {
  engine::ArtLibrary::Instance().SetRoot(std::string(CAPSHOT_FIXTURES_DIR) + "/render");
  engine::Renderer* renderer = &world.AddSystem(engine::Renderer::CreateHeadless(world));
  engine::GameObject* cam = world.scene().CreateObject("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>()->SetOrthographicSize(4);
  engine::GameObject* box = world.scene().CreateObject("box");
  auto* sprite = box->AddComponent<engine::SpriteRenderer>();
  sprite->SetSprite(engine::Sprite::Art("shapes/white_square"));
  sprite->SetSize({1, 1});
  box->AddComponent<Slider>()->sprite = sprite;
  return renderer;
}

struct Case {
  const char* name;
  int frames;  // -1: the script's end decides
};

class HeadlessFrames : public ::testing::TestWithParam<Case> {};

TEST_P(HeadlessFrames, TheCapturedFrameIsTheOneDrawingEveryFrameWouldHaveShown) {
  const std::filesystem::path dir = std::filesystem::path(capshot::test::BuildDir()) / "headless-frames";
  std::filesystem::create_directories(dir);
  engine::CommandLine cl;
  cl.headless = true;
  cl.width = 200;
  cl.height = 400;
  cl.screenshot = (dir / "shot.png").string();
  if (GetParam().frames >= 0) {
    cl.frames = GetParam().frames;
  } else {
    cl.scriptFile = (dir / "script.txt").string();
    std::ofstream(cl.scriptFile) << "0.3 tap 10 10\n";
  }

  engine::World headless;
  engine::RgbaImage shot;
  // Stays at -1 if the capture hook never runs, which the check for exactly 1 would then catch.
  int64_t drawn = -1;
  const int code =
      engine::HeadlessRunner(cl).Run(headless, [&](engine::World& world, engine::AppContext& context) {
        engine::Renderer* renderer = BuildScene(world);
        context.capture = [&, renderer](const std::string&) {
          // Draws on demand when the newest frame has not been drawn yet; a second drawing of the
          // same frame would raise the count above 1.
          if (!renderer->DrewLatestFrame()) renderer->DrawNow();
          shot = renderer->Capture();
          drawn = renderer->framesDrawn();
          return !shot.empty();
        };
      });
  ASSERT_EQ(code, 0);
  EXPECT_EQ(drawn, 1);  // nothing before the captured frame was drawn

  engine::World everyFrame;
  everyFrame.screen() = {200, 400};
  engine::Renderer* renderer = BuildScene(everyFrame);
  // The frame count is read from the finished headless world, so the script case, whose length the
  // runner decides, needs no number of its own here. The time step has to be the runner's too.
  everyFrame.RunFrames(static_cast<int>(headless.time().frameCount), engine::HeadlessRunner::kFrameSeconds);
  const engine::RgbaImage reference = renderer->Capture();
  ASSERT_FALSE(reference.empty());
  EXPECT_EQ(shot.pixels(), reference.pixels());
  int red = 0;  // drawn mid-frame, not after the frame's end turned it blue
  // Guards against both pictures being wrong in the same way: two blue or two empty images would
  // also be equal. The limits on red and blue leave out white and blue pixels.
  for (int y = 0; y < reference.height(); ++y)
    for (int x = 0; x < reference.width(); ++x)
      if (reference.At(x, y).r > 200 && reference.At(x, y).b < 60) ++red;
  EXPECT_GT(red, 1000);
}

INSTANTIATE_TEST_SUITE_P(Runs, HeadlessFrames,
                         ::testing::Values(Case{"frame_count", 40}, Case{"script_end", -1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
