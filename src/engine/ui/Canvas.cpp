/*
 * Fits a canvas of reference units to the world's screen and picks the canvases that are drawn as
 * roots. The scale is the base value: size divides the screen by it, rect centres that size on the
 * origin, and View hands it to drawing and hit tests. It is worked out afresh on each call, so a
 * resized screen needs no notification.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/HierarchyOrder.h"
#include "engine/ui/CanvasTree.h"

namespace engine {

float Canvas::ScaleFor(const Screen& screen, Vec2 reference) {
  // At least 1 pixel, so the scale stays above zero and size can divide by it.
  const float w = static_cast<float>(std::max(1, screen.width));
  const float h = static_cast<float>(std::max(1, screen.height));
  // A 1080 x 2400 screen gives 1 and 1.25, so width decides; 1536 x 2048 gives 1.42 and 1.07, so
  // height does.
  return std::min(w / std::max(1.0f, reference.x), h / std::max(1.0f, reference.y));
}

void Canvas::Awake() {
  // Canvas units are the UI's world units: the canvas itself sits at the origin, unrotated.
  Transform& t = transform();
  t.SetPosition({0, 0, t.position().z});
  t.SetRotationZ(0);
  t.SetLocalScale({1, 1, 1});
}

float Canvas::scaleFactor() const { return ScaleFor(world().screen(), reference_); }

Vec2 Canvas::size() const {
  const float s = scaleFactor();
  const Screen& screen = world().screen();
  return {static_cast<float>(std::max(1, screen.width)) / s,
          static_cast<float>(std::max(1, screen.height)) / s};
}

Rect Canvas::rect() const {
  const Vec2 s = size();
  return {-s.x / 2, -s.y / 2, s.x, s.y};
}

ViewTransform Canvas::View() const {
  const Screen& screen = world().screen();
  return {{0, 0},
          scaleFactor(),
          {static_cast<float>(std::max(1, screen.width)), static_cast<float>(std::max(1, screen.height))}};
}

std::vector<Canvas*> Canvas::RootCanvases() {
  World* w = World::CurrentOrNull();
  return w ? RootCanvases(*w) : std::vector<Canvas*>{};
}

std::vector<Canvas*> Canvas::RootCanvases(World& world) {
  std::vector<Canvas*> roots;
  for (Canvas* c : world.scene().FindObjectsOfType<Canvas>()) {
    if (!c->enabled()) continue;
    bool nested = false;
    // A disabled outer canvas does not count, so an enabled one beneath it becomes a root.
    for (GameObject* p = c->gameObject().parent(); p && !nested; p = p->parent())
      if (Canvas* outer = p->GetComponent<Canvas>(); outer && outer->enabled()) nested = true;
    if (!nested) roots.push_back(c);
  }
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) {
    if (a->sortingOrder() != b->sortingOrder()) return a->sortingOrder() < b->sortingOrder();
    return HierarchyBefore(a->gameObject(), b->gameObject());
  });
  return roots;
}

void Canvas::ForceUpdateCanvases() {
  // The tree is thrown away; what lasts is the layout written to the objects.
  CanvasTree tree;
  for (Canvas* c : RootCanvases()) tree.Build(*c);
}

}  // namespace engine
