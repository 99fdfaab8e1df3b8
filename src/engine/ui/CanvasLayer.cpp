/*
 * Draws the root canvases in order, rebuilding the shared tree for each one just before its
 * entries are drawn. The renderer's clip rectangle follows the node of the entry being drawn. Skip
 * runs the layout alone and leaves the tree as it was.
 */
#include "engine/ui/CanvasLayer.h"

#include <SDL.h>

#include <cmath>

#include "engine/render/Renderable.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

void CanvasLayer::Draw(RenderContext& ctx) {
  for (Canvas* canvas : Canvas::RootCanvases()) {
    tree_.Build(*canvas);
    ctx.SetView(canvas->View());
    bool clipping = false;
    for (const UiDrawEntry& e : tree_.entries()) {
      const UiNode& node = tree_.nodes()[e.node];
      if (node.clipped) {
        const SDL_Rect clip{
            static_cast<int>(std::floor(node.clip.x)), static_cast<int>(std::floor(node.clip.y)),
            static_cast<int>(std::ceil(node.clip.width)), static_cast<int>(std::ceil(node.clip.height))};
        // Nothing can show. An earlier clip may still be set, and the flag still records it for
        // the next unclipped entry to clear.
        if (clip.w <= 0 || clip.h <= 0) continue;
        SDL_RenderSetClipRect(ctx.sdl(), &clip);
        clipping = true;
      } else if (clipping) {
        SDL_RenderSetClipRect(ctx.sdl(), nullptr);
        clipping = false;
      }
      if (node.alpha <= 0) continue;
      if (e.graphic) {
        if (e.graphic->IsAlive()) e.graphic->DrawUi(ctx, node);
      } else if (e.renderable && e.renderable->IsAlive()) {
        e.renderable->Render(ctx, {node.pose, node.alpha});
      }
    }
    // Otherwise the last clip would carry over into the next canvas.
    if (clipping) SDL_RenderSetClipRect(ctx.sdl(), nullptr);
  }
}

void CanvasLayer::Skip() {
  for (Canvas* canvas : Canvas::RootCanvases()) CanvasTree::LayOut(*canvas);
}

}  // namespace engine
