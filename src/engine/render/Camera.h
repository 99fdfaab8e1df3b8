#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Pose2D.h"
#include "engine/render/RenderTexture.h"

namespace engine {

enum class CameraClearFlags { SolidColor, Nothing };

// Orthographic camera: sees orthographicSize scene units above and below its position, and as
// much to the sides as the screen's aspect gives. Cameras draw in order of depth; the first one
// clears the screen, later ones clear only when asked to.
class Camera : public Component {
 public:
  // The camera tagged "MainCamera"; else the one marked main; else the first enabled camera.
  static Camera* Main();

  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float halfHeight) { orthographicSize_ = halfHeight > 1e-4f ? halfHeight : 1e-4f; }
  Color backgroundColor() const { return background_; }
  void SetBackgroundColor(Color c) { background_ = c; }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
  int depth() const { return depth_; }
  void SetDepth(int d) { depth_ = d; }
  // Objects whose layer bit is clear here are not drawn by this camera.
  uint32_t cullingMask() const { return cullingMask_; }
  void SetCullingMask(uint32_t mask) { cullingMask_ = mask; }
  // With a target the camera draws into that texture (before the screen cameras), its aspect
  // being the texture's; the background colour's alpha is kept there.
  const std::shared_ptr<const RenderTexture>& targetTexture() const { return target_; }
  void SetTargetTexture(std::shared_ptr<const RenderTexture> t) { target_ = std::move(t); }
  bool isMain() const { return main_; }
  void SetMain(bool main) { main_ = main; }

  // Width over height of the current screen.
  float aspect() const;
  float pixelsPerUnit() const;
  // The mapping for the current screen with the camera at its transform's position.
  ViewTransform View() const;
  // The same at a given centre (the renderer passes the interpolated one).
  ViewTransform ViewAt(Vec2 center) const;

  // Screen pixels (origin top-left) and scene units.
  Vec2 WorldToScreenPoint(Vec2 world) const { return View().ToScreen(world); }
  Vec2 ScreenToWorldPoint(Vec2 screen) const { return View().ToWorld(screen); }
  // Viewport: (0, 0) bottom-left to (1, 1) top-right.
  Vec2 WorldToViewportPoint(Vec2 world) const;
  Vec2 ViewportToWorldPoint(Vec2 viewport) const;
  // The scene rectangle the camera sees.
  Rect WorldRect() const;

 private:
  float orthographicSize_ = 5;
  Color background_{0.19f, 0.30f, 0.47f, 1};
  CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
  int depth_ = 0;
  uint32_t cullingMask_ = 0xffffffffu;
  bool main_ = false;
  std::shared_ptr<const RenderTexture> target_;
};

}  // namespace engine
