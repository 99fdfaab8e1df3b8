#pragma once

#include "engine/core/Component.h"
#include "engine/render/RenderContext.h"

namespace engine {

// A component the renderer draws: sprites, trails, particles. Drawn after sorting by sorting layer,
// then sorting order, then depth (larger z first, so nearer objects come on top), then hierarchy.
class Renderable : public Component {
 public:
  int sortingLayer() const { return sortingLayer_; }
  void SetSortingLayer(int layer) { sortingLayer_ = layer; }
  int sortingOrder() const { return sortingOrder_; }
  void SetSortingOrder(int order) { sortingOrder_ = order; }

  // Called by the renderer with the view already set in the context.
  virtual void Render(RenderContext& context, const DrawState& state) = 0;

 private:
  int sortingLayer_ = 0;
  int sortingOrder_ = 0;
};

}  // namespace engine
