/*
 * Adds a pointer router and a renderer with the UI canvas layer to a world; the two setups differ
 * only in the renderer they create.
 */
#include "engine/ui/Graphics.h"

#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasLayer.h"
#include "engine/ui/InputRouter.h"

namespace engine {

namespace {
GraphicsSystems Install(World& world, std::unique_ptr<Renderer> renderer) {
  InputRouter& input = world.AddSystem(std::make_unique<InputRouter>(world));
  Renderer& r = world.AddSystem(std::move(renderer));
  r.AddLayer(std::make_unique<CanvasLayer>());
  // These are references to systems handed over to the world, so the result must not outlive them.
  return {r, input};
}
}  // namespace

GraphicsSystems InstallHeadlessGraphics(World& world) {
  return Install(world, Renderer::CreateHeadless(world));
}

GraphicsSystems InstallWindowedGraphics(World& world, SDL_Renderer* renderer) {
  return Install(world, Renderer::CreateWindowed(world, renderer));
}

}  // namespace engine
