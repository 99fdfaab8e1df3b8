/*
 * Sets up a small engine world for UI tests and moves it on one frame at a time. The constructor
 * prepares the screen, graphics, camera and canvas, and the element helpers then add objects under
 * that canvas. Pointer helpers only push raw events into the world's input; a following Frame is
 * needed for the world to act on them. They take screen pixels, so canvas positions go through
 * Screen first.
 */
#pragma once

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/ArtLibrary.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputRouter.h"
#include "engine/ui/RectTransform.h"

namespace engine::uitest {

// A headless world with the renderer, the input router, a main camera and one canvas.
struct UiWorld {
  explicit UiWorld(int width = 540, int height = 960) {
    world.screen() = {width, height};
    // The art library is a single shared instance, so this root stays in force for whatever uses
    // it later in the same process.
    ArtLibrary::Instance().SetRoot(std::string(CAPSHOT_FIXTURES_DIR) + "/render");
    GraphicsSystems g = InstallHeadlessGraphics(world);
    renderer = &g.renderer;
    input = &g.input;
    GameObject* cam = world.scene().CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    camera = cam->AddComponent<Camera>();
    // Black is far from the bright colours that tests look for, so the background does not add to
    // their pixel counts.
    camera->SetBackgroundColor(Color::Black());
    canvas = world.scene().CreateObject("Canvas")->AddComponent<Canvas>();
  }

  // A UI element with a rect transform; anchors and pivot default to the centre.
  RectTransform* Element(const std::string& name, GameObject* parent, Vec2 size, Vec2 position = {}) {
    // A null parent means the canvas object itself.
    GameObject* o = world.scene().CreateObject(name, parent ? parent : &canvas->gameObject());
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
  }
  Image* Box(const std::string& name, GameObject* parent, Vec2 size, Vec2 position, Color color) {
    RectTransform* rt = Element(name, parent, size, position);
    auto* img = rt->gameObject().AddComponent<Image>();
    img->SetColor(color);
    return img;
  }

  // Canvas units to screen pixels.
  Vec2 Screen(Vec2 canvasPoint) const { return canvas->CanvasToScreen(canvasPoint); }

  // A fixed step makes time in a test depend on the number of frames and not on the speed of the
  // machine.
  void Frame() { world.RunFrame(1.0 / 60); }
  RgbaImage Capture() {
    // Changes made since the last frame are not in the picture until another frame has run.
    Frame();
    return renderer->Capture();
  }
  void Press(Vec2 screen, int id = 0) {
    world.input().PushPointer({RawPointerEvent::Type::Down, id, screen});
  }
  void MoveTo(Vec2 screen, int id = 0) {
    world.input().PushPointer({RawPointerEvent::Type::Move, id, screen});
  }
  void Release(Vec2 screen, int id = 0) {
    world.input().PushPointer({RawPointerEvent::Type::Up, id, screen});
  }
  void Tap(Vec2 screen) {
    Press(screen);
    // Press and release go into separate frames, so the interface sees the pointer held down
    // before it goes up.
    Frame();
    Release(screen);
    Frame();
  }
  // A drag in even steps, one frame per step.
  void Drag(Vec2 from, Vec2 to, int steps, bool release = true) {
    Press(from);
    Frame();
    for (int i = 1; i <= steps; ++i) {
      // From x 0 to 100 in 4 steps the pointer visits 25, 50, 75 and 100, so the last move lands
      // on the target. With zero steps there is no move at all.
      MoveTo(Vec2::Lerp(from, to, static_cast<float>(i) / static_cast<float>(steps)));
      Frame();
    }
    // Without the release the pointer stays down, and the caller has to send Release itself.
    if (release) {
      Release(to);
      Frame();
    }
  }

  World world;
  // Borrowed pointers, filled in by the constructor and not deleted here. The camera and canvas
  // are components of objects in the scene of world.
  Renderer* renderer = nullptr;
  InputRouter* input = nullptr;
  Camera* camera = nullptr;
  Canvas* canvas = nullptr;
};

inline bool Near(RgbaImage::Pixel p, int r, int g, int b, int tol = 14) {
  return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
}

}  // namespace engine::uitest
