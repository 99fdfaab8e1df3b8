#pragma once

#include <optional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Pose2D.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;
class Renderable;

// One UI object as laid out this pass: its pose in canvas units (drawing adjustments included),
// its rectangle around the pivot, the alpha and interaction inherited from canvas groups, and the
// screen clip of any masks above it.
struct UiNode {
  GameObject* object = nullptr;
  Pose2D pose;
  Rect rect;
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool clipped = false;
  Rect clip;  // screen pixels
};

struct UiDrawEntry {
  Graphic* graphic = nullptr;
  Renderable* renderable = nullptr;
  size_t node = 0;
};

// Lays out a canvas (rect transforms, layout groups, size fitters, top-down) and flattens it in
// drawing order. The renderer draws from it; the input router hit-tests it in reverse.
class CanvasTree {
 public:
  void Build(Canvas& canvas);
  // Only the layout side of Build: every rect transform, layout group and size fitter ends up where
  // Build would put it, without flattening the tree (for frames that are not drawn).
  static void LayOut(Canvas& canvas);

  Canvas* canvas() const { return canvas_; }
  const std::vector<UiNode>& nodes() const { return nodes_; }
  const std::vector<UiDrawEntry>& entries() const { return entries_; }

  struct Hit {
    Graphic* graphic = nullptr;
    const UiNode* node = nullptr;
  };
  // The topmost graphic taking hits under a screen point.
  std::optional<Hit> Raycast(Vec2 screen) const;

 private:
  void Walk(GameObject& object, const Rect& parentRect, const Pose2D& parentPose, const UiNode& inherited);

  Canvas* canvas_ = nullptr;
  std::vector<UiNode> nodes_;
  std::vector<UiDrawEntry> entries_;
};

}  // namespace engine
