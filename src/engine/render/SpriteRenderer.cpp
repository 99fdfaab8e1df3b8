/*
 * Turns a sprite, its drawn size and its optional material into textured triangles and hands them
 * to SDL. Render picks the image, fills the context's shared mesh in local units, mirrors it,
 * stops if it is off screen, fetches a texture of fitting resolution and draws, cut to a mask's
 * shape when asked. LocalRect supplies the rectangle for both Render and bounds(). The mesh is
 * shared between draws, so it has to be cleared before it is filled.
 */
#include "engine/render/SpriteRenderer.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/MaskShape.h"
#include "engine/render/SpriteMask.h"

namespace engine {

VertexColors MaterialColors(Color tint, const Material* material, float minY, float maxY) {
  VertexColors c;
  c.tint = tint;
  if (material && material->HasGradient()) {
    c.gradient = true;
    c.bottom = material->GetColor(Material::kGradientBottom);
    c.top = material->GetColor(Material::kGradientTop);
    c.minY = minY;
    c.maxY = maxY;
  }
  return c;
}

namespace {

// A mask's convex pieces mapped to the screen at the pose the renderer noted for it this frame.
std::vector<std::vector<Vec2>> ScreenPieces(RenderContext& ctx, const SpriteMask& mask) {
  Pose2D pose;
  if (const Pose2D* noted = ctx.PoseOf(mask.gameObject())) {
    pose = *noted;
  } else {
    const Transform& mt = mask.transform();
    const Vec3 s = mt.lossyScale();
    pose = {mt.position().xy(), mt.rotationZ(), {s.x, s.y}};
  }
  const Affine2 toScreen = ctx.view().LocalToScreen(pose);
  // This is a copy, so mapping its points in place leaves the mask's own shape in local units.
  std::vector<std::vector<Vec2>> pieces = mask.LocalPieces();
  for (auto& piece : pieces)
    for (Vec2& p : piece) p = toScreen.Map(p);
  return pieces;
}

}  // namespace

void SpriteRenderer::SetMask(SpriteMask* mask) { mask_ = mask; }

Vec2 SpriteRenderer::size() const {
  if (sizeSet_) return size_;
  const Vec2 native = sprite_.NativeSize();
  // A native size of 0 in either direction falls back to 1 by 1 units, so there is still a
  // rectangle to draw.
  return native.x > 0 && native.y > 0 ? native : Vec2{1, 1};
}

Material& SpriteRenderer::material() {
  if (!ownsMaterial_) {
    // The flag keeps later calls on the same copy until SetSharedMaterial clears it.
    material_ = material_ ? material_->Clone() : std::make_shared<Material>();
    ownsMaterial_ = true;
  }
  return *material_;
}

Rect SpriteRenderer::LocalRect() const {
  const Vec2 s = size();
  const Vec2 p = sprite_.pivot();
  // Puts the pivot at the local origin: size 2 by 4 with pivot (0.5, 0.25) gives x -1, y -1, width
  // 2, height 4.
  return {-p.x * s.x, -p.y * s.y, s.x, s.y};
}

Rect SpriteRenderer::bounds() const {
  const Rect r = LocalRect();
  const Transform& t = transform();
  float minX = std::numeric_limits<float>::max(), minY = minX, maxX = std::numeric_limits<float>::lowest(),
        maxY = maxX;
  // All four corners are mapped because a rotation can make any of them the extreme one.
  for (Vec2 corner : {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y}, Vec2{r.x, r.y + r.height},
                      Vec2{r.x + r.width, r.y + r.height}}) {
    const Vec2 w = t.TransformPoint(corner);
    minX = std::min(minX, w.x);
    minY = std::min(minY, w.y);
    maxX = std::max(maxX, w.x);
    maxY = std::max(maxY, w.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

void SpriteRenderer::Render(RenderContext& ctx, const DrawState& state) {
  const Sprite* main = material_ ? material_->GetTexture(Material::kMainTexture) : nullptr;
  // A valid main texture in the material replaces the image, while the rectangle still comes from
  // sprite_.
  const Sprite& sprite = main && main->valid() ? *main : sprite_;
  if (!sprite.valid()) return;
  const Vec2 px = sprite.PixelSize();
  const float ppu = sprite.pixelsPerUnit();
  const Rect local = LocalRect();
  const Affine2 toScreen = ctx.view().LocalToScreen(state.pose);
  const float screenPpu = ctx.PixelsPerUnit(state.pose);
  const bool sliced = drawMode_ != SpriteDrawMode::Simple && !sprite.border().IsZero();

  SpriteMesh& mesh = ctx.mesh();
  mesh.Clear();
  if (sliced && px.x > 0 && px.y > 0) {
    const SpriteBorder b = sprite.border();
    // A 10 pixel inset at 100 pixels per unit is 0.1 units; in a 50 pixel wide image it is 0.2 of
    // the texture.
    mesh.AddSliced(local, {b.left / ppu, b.bottom / ppu, b.right / ppu, b.top / ppu}, {0, 0, 1, 1},
                   {b.left / px.x, b.bottom / px.y, b.right / px.x, b.top / px.y});
  } else {
    mesh.AddQuad(local, {0, 0, 1, 1});
  }
  mesh.Mirror(flipX_, flipY_);
  if (!ctx.OnScreen(mesh.ScreenBounds(toScreen))) {
    ++ctx.culled;
    return;
  }

  float texelsPerPixel = 1;
  if (px.x > 0 && px.y > 0) {
    // The value is screen pixels per image pixel: 2 units at 50 screen pixels each from a 200
    // pixel image give 0.5. The larger axis wins.
    texelsPerPixel = sliced ? screenPpu / ppu
                            : std::max(std::fabs(local.width) * screenPpu / px.x,
                                       std::fabs(local.height) * screenPpu / px.y);
  }
  const SpriteTexture tex = ctx.sprites().Get(sprite, texelsPerPixel);
  const Color tint = WithAlpha(color_, color_.a * state.alpha);
  ++ctx.drawn;
  if (tex.placeholder) {
    ctx.DrawPlaceholder(toScreen, local, tint.a);
    return;
  }
  // Mirroring moves the span too: y from -1 to 3 becomes -3 to 1, and the gradient has to follow
  // it.
  const float minY = flipY_ ? -(local.y + local.height) : local.y;
  const VertexColors colors = MaterialColors(tint, material_.get(), minY, minY + local.height);
  if (maskInteraction_ == SpriteMaskInteraction::VisibleInsideMask) {
    SpriteMask* mask = mask_.get();
    if (!mask) mask = SpriteMask::FindFor(*this);
    if (!mask || !mask->isActiveAndEnabled()) return;
    // The mask's shape on the screen, cut to each mask it lies within (a few levels at most).
    std::vector<std::vector<Vec2>> region = ScreenPieces(ctx, *mask);
    int depth = 0;
    // A disabled outer mask does not cut, but it still uses up one of the four levels.
    for (const SpriteMask* outer = mask->within(); outer && depth < 4 && !region.empty();
         outer = outer->within(), ++depth) {
      if (!outer->isActiveAndEnabled()) continue;
      region = mask_shape::Intersect(region, ScreenPieces(ctx, *outer));
    }
    if (region.empty()) return;
    mesh.DrawClipped(ctx.sdl(), tex.texture, toScreen, colors, region);
    return;
  }
  mesh.Draw(ctx.sdl(), tex.texture, toScreen, colors);
}

}  // namespace engine
