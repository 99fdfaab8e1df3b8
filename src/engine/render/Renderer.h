#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RgbaImage.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/TextureCache.h"

struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace engine {

class Camera;
class Renderable;

// A body's pose between two physics steps, as the physics layer interpolates it.
struct InterpolatedPose {
  Vec2 position;
  float rotation = 0;  // degrees
};
// Asked for every world-driven object (a physics body) while drawing; nullopt means "use the
// transform". The physics layer plugs itself in here.
using PoseInterpolator = std::function<std::optional<InterpolatedPose>(GameObject& object, float alpha)>;

struct RenderStats {
  int drawn = 0;
  int culled = 0;
  int cameras = 0;
};

// Draws the scene every frame: each enabled camera (by depth) clears and draws the sprites, trails
// and particles it sees, sorted by sorting layer, order, depth and hierarchy; then the screen-space
// layers (the UI) are drawn on top.
//
// Headless it draws into an offscreen software surface the size of world.screen(), so tests,
// tools and screenshots work with no display. Windowed it draws into the app's SDL renderer and
// presents at the end of the frame, after end-of-frame tasks had their chance to capture it.
class Renderer : public ISystem {
 public:
  static std::unique_ptr<Renderer> CreateHeadless(World& world);
  // The app keeps ownership of the window and its renderer, and destroys them after this system.
  static std::unique_ptr<Renderer> CreateWindowed(World& world, SDL_Renderer* target);
  ~Renderer() override;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  void OnRender(float interpolation) override;
  void OnFrameEnd() override;

  // Off: frames are not drawn (a simulation-only run); captures keep the last frame drawn.
  void SetRenderingEnabled(bool on) { enabled_ = on; }
  bool renderingEnabled() const { return enabled_; }
  // On (the default): a frame not drawn still lets each layer keep up what drawing would (the UI's
  // layout), so the game behaves the same drawn or not. A run that never reads the UI (the level
  // checker's attempts) turns it off.
  void SetKeepLayersWhenNotDrawn(bool on) { keepLayers_ = on; }
  // Draws the coming frame at its usual point even with rendering off (a headless run draws only the
  // frame it captures, exactly as it would have been drawn every frame).
  void RequestDraw() { drawRequested_ = true; }
  // True when the frame on the target is the one the world ran last (or was drawn after it).
  bool DrewLatestFrame() const { return frames_ > 0 && drawnAtFrame_ + 1 >= world_.time().frameCount; }
  void SetPresentAtFrameEnd(bool on) { present_ = on; }
  void SetPoseInterpolator(PoseInterpolator fn) { interpolator_ = std::move(fn); }
  void AddLayer(std::unique_ptr<RenderLayer> layer) { layers_.push_back(std::move(layer)); }
  template <class T>
  T* FindLayer() const {
    for (const auto& l : layers_)
      if (auto* t = dynamic_cast<T*>(l.get())) return t;
    return nullptr;
  }

  // The app forwards SDL events here; a render target or device reset drops every texture so each
  // is made again on the next draw.
  void HandleEvent(const SDL_Event& event);
  void DropTextures();
  int64_t textureGeneration() const { return generation_; }

  // The frame as drawn (call after OnRender, e.g. from an end-of-frame task, or after RunFrame).
  RgbaImage Capture();
  bool SaveCapture(const std::string& path);

  // Draws the world and layers now, outside the frame loop.
  void DrawNow() { Draw(world_.interpolation()); }

  bool headless() const { return headless_; }
  SDL_Renderer* sdl() const { return sdl_; }
  SpriteCache& sprites() { return *sprites_; }
  TextureCache& textures() { return *textures_; }
  const RenderStats& lastStats() const { return stats_; }
  int64_t framesDrawn() const { return frames_; }

 private:
  Renderer(World& world, SDL_Renderer* target, bool headless);
  struct Item;
  struct CameraItem;

  void EnsureTarget();
  void ReleaseTarget();
  void Draw(float interpolation);
  void Collect(GameObject& object, const Pose2D& parent, float parentZ, float parentAlpha,
               float interpolation);

  World& world_;
  bool headless_;
  bool keepLayers_ = true;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<SpriteCache> sprites_;
  std::unique_ptr<TextureCache> textures_;
  std::vector<std::unique_ptr<RenderLayer>> layers_;
  PoseInterpolator interpolator_;
  bool enabled_ = true;
  bool present_ = true;
  bool drewThisFrame_ = false;
  bool drawRequested_ = false;
  int64_t frames_ = 0;
  int64_t drawnAtFrame_ = -1;  // the world's frame count when last drawn
  int64_t generation_ = 0;
  RenderStats stats_;
  std::vector<Item> items_;
  std::vector<CameraItem> cameras_;
  std::unordered_map<const GameObject*, Pose2D> notedPoses_;
  size_t seq_ = 0;
};

}  // namespace engine
