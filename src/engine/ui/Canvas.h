#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/render/Pose2D.h"
#include "engine/render/ScreenSpaceRoot.h"

namespace engine {

class World;

// Root of a screen-space UI. Its units are reference pixels of a 1080 x 1920 portrait screen, origin
// at the screen centre, y up.
//
// Scaling rule: scale = min(screenWidth / 1080, screenHeight / 1920). On a 9:16 screen or a taller
// one (every current phone) that is the width rule: the layout keeps its full width and a taller
// phone gets extra height at the top and bottom for anchored elements. On a wider screen (a tablet)
// the height rule takes over, so nothing authored for 9:16 is ever cut off.
//
// Canvases draw after the world, by sorting order and then hierarchy order; inside a canvas
// everything draws in hierarchy order.
class Canvas : public Component, public ScreenSpaceRoot {
 public:
  static constexpr Vec2 kReferenceResolution{1080, 1920};

  static float ScaleFor(const Screen& screen, Vec2 reference = kReferenceResolution);
  // Lays out every canvas of the current world now (normally done before input and drawing).
  static void ForceUpdateCanvases();
  // Top-level canvases of the current world in drawing order.
  static std::vector<Canvas*> RootCanvases();
  static std::vector<Canvas*> RootCanvases(World& world);

  Vec2 referenceResolution() const { return reference_; }
  void SetReferenceResolution(Vec2 r) { reference_ = r; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // Screen pixels per canvas unit.
  float scaleFactor() const;
  // Canvas size in canvas units (the screen divided by the scale).
  Vec2 size() const;
  Rect rect() const;
  ViewTransform View() const;
  Vec2 ScreenToCanvas(Vec2 screen) const { return View().ToWorld(screen); }
  Vec2 CanvasToScreen(Vec2 canvas) const { return View().ToScreen(canvas); }

 protected:
  void Awake() override;

 private:
  Vec2 reference_ = kReferenceResolution;
  int sortingOrder_ = 0;
};

}  // namespace engine
