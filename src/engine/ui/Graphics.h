#pragma once

#include <memory>

struct SDL_Renderer;

namespace engine {

class InputRouter;
class Renderer;
class World;

// The drawing and input systems of one world, set up together: the renderer (world pass plus the
// UI canvas layer) and the input router.
struct GraphicsSystems {
  Renderer& renderer;
  InputRouter& input;
};

// Headless: an offscreen software renderer the size of world.screen() (no display needed).
GraphicsSystems InstallHeadlessGraphics(World& world);
// Windowed: draws into the app's window renderer and presents at the end of each frame.
GraphicsSystems InstallWindowedGraphics(World& world, SDL_Renderer* renderer);

}  // namespace engine
