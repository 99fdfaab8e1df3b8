#pragma once

#include <functional>
#include <string>

#include "engine/app/CommandLine.h"
#include "engine/core/Math.h"
#include "engine/render/RgbaImage.h"

struct SDL_Window;
struct SDL_Renderer;

namespace engine {

class World;

// A rectangle of whole pixels (the game area inside the window).
struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const PixelRect&) const = default;
};

// What a runner hands to the game's set-up, and the hooks the set-up hands back. The runners know
// nothing of the game: the set-up builds the scene and adds the systems (renderer, input router,
// physics, audio), then fills in the hooks it can serve.
struct AppContext {
  CommandLine commandLine;
  bool headless = true;
  SDL_Window* window = nullptr;      // null headless
  SDL_Renderer* renderer = nullptr;  // null headless; the set-up makes its own off-screen one if it draws
  // Where the game draws, in drawable pixels: the whole window, or a 9:16 column with bars on the sides
  // when the window is wider than that. The runner sets it as the renderer's viewport each frame and
  // world.screen() holds its size.
  PixelRect gameArea;

  // Renderer: writes the last drawn frame as a PNG; false when it could not.
  std::function<bool(const std::string& path)> capture;
  // Renderer: the pixels `capture` would write (empty when there are none). When given, a headless run
  // takes them and writes the file while the game pauses and quits.
  std::function<RgbaImage()> captureImage;
  // Camera: a world point to pixels of the game area (for the "tapw" script form).
  std::function<Vec2(Vec2 worldPoint)> worldToScreen;
  // Renderer: the device lost its textures (a phone's render reset); recreate them.
  std::function<void()> renderDeviceReset;
};

// The game's set-up, called once the world exists and before the first frame.
using AppSetup = std::function<void(World&, AppContext&)>;

}  // namespace engine
