/*
 * Runs the engine's windowed graphics on a software SDL renderer and inspects pixels captured at
 * the end of a frame. A component starts a task that waits for the frame's end, copies the picture
 * and raises a flag. The test then compares the middle, covered by a red sprite, with a corner
 * that shows the blue background.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphics.h"

namespace engine {
namespace {

// Captures the frame from an end-of-frame task, as a screenshot feature does.
class Snapshot : public Component {
 public:
  RgbaImage image;
  // Separates a capture that ran from a default image, so it is asserted before the pixels are
  // read.
  bool taken = false;

 protected:
  void Start() override { StartTask(Take()); }

 private:
  Task Take() {
    // Resuming at the end of the frame lets the drawing happen first.
    co_await EndOfFrame();
    image = world().GetSystem<Renderer>()->Capture();
    taken = true;
  }
};

// A real window (on SDL's dummy video driver, so no display is needed) with its own renderer.
TEST(WindowedRendererTest, DrawsIntoTheAppsWindowRendererAndCapturesBeforePresenting) {
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("capshot test", 0, 0, 160, 240, 0);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  ASSERT_NE(sdl, nullptr) << SDL_GetError();
  {
    // The inner scope destroys the world, and the graphics systems in it, while the SDL renderer
    // they draw with still exists.
    World world;
    world.screen() = {160, 240};
    ArtLibrary::Instance().SetRoot(std::string(CAPSHOT_FIXTURES_DIR) + "/render");
    GraphicsSystems g = InstallWindowedGraphics(world, sdl);
    EXPECT_FALSE(g.renderer.headless());
    auto* cam = world.scene().CreateObject("cam")->AddComponent<Camera>();
    cam->SetBackgroundColor({0, 0, 1, 1});
    auto* sr = world.scene().CreateObject("sprite")->AddComponent<SpriteRenderer>();
    sr->SetSprite(Sprite::Art("shapes/red_square"));
    auto* shot = world.scene().CreateObject("shot")->AddComponent<Snapshot>();
    world.RunFrames(2);
    ASSERT_TRUE(shot->taken);
    ASSERT_EQ(shot->image.width(), 160);
    // In a 160 by 240 window, (80, 120) is the exact middle.
    const auto centre = shot->image.At(80, 120), corner = shot->image.At(3, 3);
    EXPECT_GT(centre.r, 240);
    EXPECT_LT(centre.b, 15);
    EXPECT_GT(corner.b, 240);
  }
  // Teardown runs in reverse order of creation: renderer, window, then the video subsystem.
  SDL_DestroyRenderer(sdl);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace engine
