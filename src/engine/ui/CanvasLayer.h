#pragma once

#include "engine/render/RenderContext.h"
#include "engine/ui/CanvasTree.h"

namespace engine {

// The renderer's UI pass: lays out and draws every top-level canvas after the world.
class CanvasLayer : public RenderLayer {
 public:
  void Draw(RenderContext& context) override;
  // Lays the canvases out as a drawn frame would.
  void Skip() override;

 private:
  CanvasTree tree_;
};

}  // namespace engine
