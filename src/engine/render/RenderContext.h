#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "engine/core/Math.h"
#include "engine/render/Pose2D.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SpriteMesh.h"
#include "engine/render/TextureCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class GameObject;

// Where and how an object is drawn this frame: its interpolated pose (with drawing adjustments)
// and the alpha inherited from its parents.
struct DrawState {
  Pose2D pose;
  float alpha = 1;
};

// What a renderable gets while drawing: the SDL renderer, the texture caches, the current view
// (scene units or canvas units to pixels) and a scratch mesh.
class RenderContext {
 public:
  RenderContext(SDL_Renderer* sdl, SpriteCache& sprites, TextureCache& textures, Vec2 screenSize,
                int64_t frame)
      : sdl_(sdl), sprites_(sprites), textures_(textures), screenSize_(screenSize), frame_(frame) {}

  SDL_Renderer* sdl() const { return sdl_; }
  SpriteCache& sprites() { return sprites_; }
  TextureCache& textures() { return textures_; }
  SpriteMesh& mesh() { return mesh_; }
  Vec2 screenSize() const { return screenSize_; }
  // The size of what is being drawn into (the screen, or a render texture).
  void SetScreenSize(Vec2 s) { screenSize_ = s; }
  int64_t frame() const { return frame_; }

  const ViewTransform& view() const { return view_; }
  void SetView(const ViewTransform& v) { view_ = v; }

  // Texture pixels per unit on screen for an object drawn at this pose.
  float PixelsPerUnit(const Pose2D& pose) const {
    return view_.pixelsPerUnit * std::max(std::fabs(pose.scale.x), std::fabs(pose.scale.y));
  }
  // False when a screen box misses the screen entirely.
  bool OnScreen(const Rect& screenBox) const {
    return screenBox.x <= screenSize_.x && screenBox.y <= screenSize_.y &&
           screenBox.x + screenBox.width >= 0 && screenBox.y + screenBox.height >= 0;
  }

  // The pose an object was drawn at this frame, when the renderer noted it (sprite masks), else null.
  const Pose2D* PoseOf(const GameObject& object) const {
    if (!poses_) return nullptr;
    auto it = poses_->find(&object);
    return it == poses_->end() ? nullptr : &it->second;
  }
  void SetPoses(const std::unordered_map<const GameObject*, Pose2D>* poses) { poses_ = poses; }

  // The magenta box drawn where art is missing.
  void DrawPlaceholder(const Affine2& toScreen, Rect local, float alpha);
  // A soft round dot (particles without a sprite).
  SDL_Texture* DotTexture();

  int drawn = 0;
  int culled = 0;

 private:
  SDL_Renderer* sdl_;
  SpriteCache& sprites_;
  TextureCache& textures_;
  Vec2 screenSize_;
  int64_t frame_;
  ViewTransform view_;
  SpriteMesh mesh_;
  const std::unordered_map<const GameObject*, Pose2D>* poses_ = nullptr;
};

// A screen-space pass drawn after the world (the UI).
class RenderLayer {
 public:
  virtual ~RenderLayer() = default;
  virtual void Draw(RenderContext& context) = 0;
  // A frame that is not drawn (headless, between captures): the layer keeps up to date what drawing
  // would have, so the game behaves the same whether its frames are drawn or not.
  virtual void Skip() {}
};

}  // namespace engine
