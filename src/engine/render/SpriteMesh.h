#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/ColorGradient.h"
#include "engine/render/Pose2D.h"
#include "engine/render/Sprite.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

// How the vertices of a mesh are coloured: a tint times an optional vertical gradient over a span of
// local y (the two-colour gradient material).
struct VertexColors {
  Color tint = Color::White();
  bool gradient = false;
  Color bottom = Color::White();
  Color top = Color::White();
  float minY = 0;
  float maxY = 1;

  Color At(float localY) const;
};

// Triangles in an object's local units with texture coordinates (0..1, v down as in the texture),
// drawn through SDL_RenderGeometry. Reused between draws to avoid allocations.
class SpriteMesh {
 public:
  void Clear();
  bool empty() const { return indices_.empty(); }

  void AddQuad(Rect local, Rect uv);
  // Nine slices: insets in local units and in texture units. Insets that do not fit the drawn size
  // shrink in proportion, as a button narrower than its two corners would.
  void AddSliced(Rect local, SpriteBorder localBorder, Rect uv, SpriteBorder uvBorder);
  // A convex polygon as a fan (radial fills).
  void AddFan(const std::vector<Vec2>& local, const std::vector<Vec2>& uv);
  // Mirrors about the local origin (flipX / flipY).
  void Mirror(bool x, bool y);

  // Screen bounding box of the mesh under the given map.
  Rect ScreenBounds(const Affine2& toScreen) const;
  void Draw(SDL_Renderer* renderer, SDL_Texture* texture, const Affine2& toScreen,
            const VertexColors& colors);
  // The same, keeping only what lies inside a screen region given as convex pieces that do not
  // overlap (a sprite mask's shape).
  void DrawClipped(SDL_Renderer* renderer, SDL_Texture* texture, const Affine2& toScreen,
                   const VertexColors& colors, const std::vector<std::vector<Vec2>>& clipPieces);

 private:
  int AddVertex(Vec2 p, Vec2 uv);

  // An upright quad with one colour goes through SDL_RenderCopy, much cheaper than triangles on
  // the software renderer.
  bool DrawAsCopy(SDL_Renderer* renderer, SDL_Texture* texture, const Affine2& toScreen,
                  const VertexColors& colors);

  std::vector<Vec2> positions_;
  std::vector<Vec2> uvs_;
  std::vector<int> indices_;
  std::vector<unsigned char> scratch_;  // SDL_Vertex storage
};

// A texture pixel colour as SDL wants it.
struct Rgba8 {
  unsigned char r, g, b, a;
};
Rgba8 ToRgba8(Color c);

}  // namespace engine
