/*
 * Turns a canvas's object hierarchy into a flat list of nodes and a list of things to draw. Build
 * walks parents before children, settling each rectangle first, then the pose, alpha, interaction
 * and clip that the children inherit. Raycast reads the same lists backwards, so it answers for
 * the last Build, not for later changes. LayOut does the rectangle step alone, through the helper
 * that Build's walk also uses, so both give the same layout.
 */
#include "engine/ui/CanvasTree.h"

#include <algorithm>
#include <limits>

#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderable.h"
#include "engine/render/VisualPose.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // Rectangles that do not meet give zero size, not a negative one: spans 0 to 100 and 150 to 200
  // start at 150 with width 0.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect ScreenBox(const ViewTransform& view, const Pose2D& pose, const Rect& r) {
  // The extremes start reversed so that the first corner replaces all four.
  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  // All four corners are needed because a pose can be rotated: a 100 x 100 square turned 45
  // degrees needs a box about 141 wide at scale 1.
  for (Vec2 c : {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y}, Vec2{r.x, r.y + r.height},
                 Vec2{r.x + r.width, r.y + r.height}}) {
    const Vec2 s = view.ToScreen(pose.Apply(c));
    minX = std::min(minX, s.x);
    minY = std::min(minY, s.y);
    maxX = std::max(maxX, s.x);
    maxY = std::max(maxY, s.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

// The rectangle Walk gives an object (laying it out on the way) around its own origin.
Rect LayOutRect(GameObject& o, bool isRoot, const Rect& parentRect, RectTransform* rt, LayoutGroup* layout,
                ContentSizeFitter* fitter) {
  Rect rect;
  if (isRoot) {
    rect = parentRect;
  } else if (rt) {
    rt->ApplyLayout(parentRect);
    // A fitter has an effect only beside a layout group, which supplies the preferred size. An
    // axis not set to PreferredSize keeps its current size.
    if (fitter && layout) {
      const Vec2 want = layout->PreferredSize(rt->rect());
      Vec2 size = rt->size();
      if (fitter->horizontalFit() == ContentSizeFitter::FitMode::PreferredSize) size.x = want.x;
      if (fitter->verticalFit() == ContentSizeFitter::FitMode::PreferredSize) size.y = want.y;
      rt->SetSize(size);
      // The first pass used the old size, so the layout is applied again before the rectangle is
      // read.
      rt->ApplyLayout(parentRect);
    }
    rect = rt->rect();
  } else {
    const Vec3 lp = o.transform().localPosition();
    // Without a RectTransform the object takes its parent's rectangle, re-expressed around its own
    // origin: a left edge at -540 becomes -640 for an object at x = 100. Rotation and scale are
    // not considered.
    rect = {parentRect.x - lp.x, parentRect.y - lp.y, parentRect.width, parentRect.height};
  }
  // Both callers visit the children after this returns, so they see any placement made here.
  if (layout) layout->Arrange(rect);
  return rect;
}

// `k` as a T, by its class's remembered answer rather than a cast per component and frame.
template <class T>
T* ComponentAs(Component* k) {
  return ComponentTypes::Is<T>(k->typeSlot(), *k) ? static_cast<T*>(k) : nullptr;
}

void LayOutObject(GameObject& o, bool isRoot, const Rect& parentRect) {
  if (!o.IsAlive() || !o.activeSelf()) return;
  RectTransform* rt = nullptr;
  LayoutGroup* layout = nullptr;
  ContentSizeFitter* fitter = nullptr;
  // The choice must match Walk's: the first of each type wins, and only the RectTransform counts
  // while disabled. Otherwise a skipped frame would be laid out differently from a drawn one.
  for (const auto& c : o.components()) {
    if (!c->IsAlive()) continue;
    Component* k = c.get();
    if (!rt) rt = ComponentAs<RectTransform>(k);
    if (!k->enabled()) continue;
    if (!layout) layout = ComponentAs<LayoutGroup>(k);
    if (!fitter) fitter = ComponentAs<ContentSizeFitter>(k);
  }
  const Rect rect = LayOutRect(o, isRoot, parentRect, rt, layout, fitter);
  for (GameObject* child : o.children()) LayOutObject(*child, false, rect);
}

}  // namespace

void CanvasTree::LayOut(Canvas& canvas) {
  GameObject& root = canvas.gameObject();
  // Ancestors are checked here once; further down activeSelf is enough, because the walk stops at
  // an inactive object.
  if (!root.IsAlive() || !root.activeInHierarchy()) return;
  LayOutObject(root, true, canvas.rect());
}

void CanvasTree::Build(Canvas& canvas) {
  canvas_ = &canvas;
  nodes_.clear();
  entries_.clear();
  GameObject& root = canvas.gameObject();
  // The lists are already empty, so an inactive canvas draws nothing and takes no hits.
  if (!root.IsAlive() || !root.activeInHierarchy()) return;
  UiNode inherited;
  inherited.object = &root;
  const Rect r = canvas.rect();
  // The canvas object itself: its graphics fill the screen.
  Walk(root, r, Pose2D{}, inherited);
}

void CanvasTree::Walk(GameObject& o, const Rect& parentRect, const Pose2D& parentPose,
                      const UiNode& inherited) {
  if (!o.IsAlive() || !o.activeSelf()) return;
  RectTransform* rt = nullptr;
  VisualPose* visual = nullptr;
  CanvasGroup* group = nullptr;
  LayoutGroup* layout = nullptr;
  ContentSizeFitter* fitter = nullptr;
  bool mask = false;
  const bool isRoot = &o == &canvas_->gameObject();
  for (const auto& c : o.components()) {
    if (!c->IsAlive()) continue;
    Component* k = c.get();
    if (!rt) rt = dynamic_cast<RectTransform*>(k);
    if (!visual) visual = dynamic_cast<VisualPose*>(k);
    if (!group && k->enabled()) group = dynamic_cast<CanvasGroup*>(k);
    if (!layout && k->enabled()) layout = dynamic_cast<LayoutGroup*>(k);
    if (!fitter && k->enabled()) fitter = dynamic_cast<ContentSizeFitter*>(k);
    if (k->enabled() && dynamic_cast<RectMask2D*>(k)) mask = true;
  }

  // Rectangle, around this object's own origin.
  const Rect rect = LayOutRect(o, isRoot, parentRect, rt, layout, fitter);

  // Pose in canvas units.
  Pose2D pose;
  // The root keeps the identity pose, so node poses are in canvas units whatever its own transform
  // says.
  if (!isRoot) {
    const Transform& t = o.transform();
    const Vec3 lp = t.localPosition(), ls = t.localScale();
    Pose2D local{lp.xy(), t.localRotationZ(), {ls.x, ls.y}};
    // The visual pose changes what is drawn and hit, not the rectangle already computed above.
    if (visual) local = visual->Adjust(local);
    pose = parentPose.Compose(local);
  }

  UiNode node = inherited;
  node.object = &o;
  node.pose = pose;
  node.rect = rect;
  if (visual) node.alpha *= visual->alpha();
  if (group) {
    // Replaces the inherited alpha instead of multiplying it. With 0.5 from above, a group of 0.8
    // and a visual of 0.5, the result is 0.4 rather than 0.2. An inherited clip still applies.
    if (group->ignoreParentGroups()) {
      node.alpha = group->alpha() * (visual ? visual->alpha() : 1.0f);
      node.interactable = group->interactable();
      node.blocksRaycasts = group->blocksRaycasts();
    } else {
      node.alpha *= group->alpha();
      node.interactable = node.interactable && group->interactable();
      node.blocksRaycasts = node.blocksRaycasts && group->blocksRaycasts();
    }
  }
  if (mask) {
    // The clip is an upright box in screen pixels, so a rotated mask clips to its bounding box.
    // Being set before the node is stored, it also cuts this object's own graphics.
    const Rect box = ScreenBox(canvas_->View(), pose, rect);
    node.clip = node.clipped ? Intersect(node.clip, box) : box;
    node.clipped = true;
  }
  // Entries refer to their node by index, since a pointer would dangle when the vector grows.
  const size_t index = nodes_.size();
  nodes_.push_back(node);

  // Added before the children's entries, so children draw over their parent. A component that is
  // both a Graphic and a Renderable gets one entry, as a Graphic.
  for (const auto& c : o.components()) {
    if (!c->IsAlive() || !c->enabled()) continue;
    if (auto* g = dynamic_cast<Graphic*>(c.get())) {
      entries_.push_back({g, nullptr, index});
    } else if (auto* r = dynamic_cast<Renderable*>(c.get())) {
      entries_.push_back({nullptr, r, index});
    }
  }
  // A copy: the node list grows while the children are walked. A nested canvas is simply part of
  // this one's drawing.
  const UiNode self = nodes_[index];
  for (GameObject* child : o.children()) Walk(*child, rect, pose, self);
}

std::optional<CanvasTree::Hit> CanvasTree::Raycast(Vec2 screen) const {
  if (!canvas_) return std::nullopt;
  const Vec2 point = canvas_->ScreenToCanvas(screen);
  // Last drawn is topmost, so the first match from the end wins.
  for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
    Graphic* g = it->graphic;
    if (!g || !g->raycastTarget() || !g->IsAlive() || !g->enabled()) continue;
    const UiNode& node = nodes_[it->node];
    if (!node.blocksRaycasts) continue;
    // The clip is in screen pixels, so it is tested with the screen position, not the canvas
    // point.
    if (node.clipped && !node.clip.Contains(screen)) continue;
    // A pose flattened to zero on an axis has no inverse.
    if (node.pose.scale.x == 0 || node.pose.scale.y == 0) continue;
    // The hit points into the node list, so it is valid only until the next Build.
    if (g->HitLocal(node.pose.Inverse(point), node)) return Hit{g, &node};
  }
  return std::nullopt;
}

}  // namespace engine
