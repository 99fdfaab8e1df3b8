/*
 * Builds a mesh from an image's sprite, rect and fill settings and draws it in one call. DrawUi
 * works in the node's local canvas units: it picks the art, fits the rect to it, and fills the
 * mesh shared through the context as a sliced, partly filled or plain shape. Screen bounds and
 * alpha are checked before a texture is requested, so hidden images never ask for one. The sizing
 * methods use the same scale of 100 canvas units per sprite unit.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/render/RenderContext.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasTree.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// Where a ray from the rect's centre at `degrees` (0 = up, clockwise) leaves the rect.
Vec2 RectEdgePoint(const Rect& r, float degrees) {
  const Vec2 c = r.Center();
  const float a = degrees * kDeg2Rad;
  // Sine gives x and cosine y because the angle starts at up and runs clockwise.
  const Vec2 d{std::sin(a), std::cos(a)};
  const float hx = r.width / 2, hy = r.height / 2;
  // The nearer side ends the ray. At 90 degrees in a 200 by 100 rect the y part is almost zero and
  // is skipped to avoid dividing by it, so t is 100, the middle of the right edge.
  float t = std::numeric_limits<float>::max();
  if (std::fabs(d.x) > 1e-6f) t = std::min(t, hx / std::fabs(d.x));
  if (std::fabs(d.y) > 1e-6f) t = std::min(t, hy / std::fabs(d.y));
  return c + d * t;
}

}  // namespace

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite_.valid()) return;
  const Vec2 px = sprite_.PixelSize();
  if (px.x <= 0 || px.y <= 0) return;
  // A 64 pixel wide sprite at 50 pixels per unit becomes 128 canvas units wide.
  rt->SetSize(px * (100.0f / sprite_.pixelsPerUnit()));
}

Vec2 Image::PreferredLayoutSize() {
  const Vec2 px = sprite_.valid() ? sprite_.PixelSize() : Vec2{};
  if (px.x > 0 && px.y > 0) return px * (100.0f / sprite_.pixelsPerUnit());
  // Without art to measure, the current rect size is the answer, so a plain coloured image keeps
  // the size it has.
  RectTransform* rt = rectTransform();
  return rt ? rt->size() : Vec2{};
}

void Image::DrawUi(RenderContext& ctx, const UiNode& node) {
  const Sprite* main = sharedMaterial() ? sharedMaterial()->GetTexture(Material::kMainTexture) : nullptr;
  // A valid main texture on the material replaces the sprite for everything below, including
  // aspect and borders.
  const Sprite& sprite = main && main->valid() ? *main : sprite_;
  Rect rect = node.rect;
  // Also keeps the divisions by width and height below away from zero.
  if (rect.width == 0 || rect.height == 0) return;
  const Vec2 px = sprite.valid() ? sprite.PixelSize() : Vec2{};
  const bool hasArt = px.x > 0 && px.y > 0;

  // Shrinks one side around the centre: a square sprite in a 200 by 100 rect is drawn 100 by 100,
  // starting 50 units in.
  if (preserveAspect_ && hasArt && (type_ == ImageType::Simple || type_ == ImageType::Filled)) {
    const float spriteAspect = px.x / px.y;
    const float rectAspect = rect.width / rect.height;
    const Vec2 c = rect.Center();
    if (spriteAspect > rectAspect) {
      const float h = rect.width / spriteAspect;
      rect = {rect.x, c.y - h / 2, rect.width, h};
    } else {
      const float w = rect.height * spriteAspect;
      rect = {c.x - w / 2, rect.y, w, rect.height};
    }
  }

  const Affine2 toScreen = ctx.view().LocalToScreen(node.pose);
  const float screenPpu = ctx.PixelsPerUnit(node.pose);
  // Canvas units per border pixel: at 200 pixels per unit with a multiplier of 2 this is 1, so a
  // 12 pixel border is 12 units wide.
  const float unitsPerPixel = 100.0f / (sprite.valid() ? sprite.pixelsPerUnit() : 100.0f) * ppuMultiplier_;
  // Without a border, these types end up as the plain quad at the bottom.
  const bool sliced =
      (type_ == ImageType::Sliced || type_ == ImageType::Tiled) && hasArt && !sprite.border().IsZero();

  SpriteMesh& mesh = ctx.mesh();
  mesh.Clear();
  if (sliced) {
    const SpriteBorder b = sprite.border();
    mesh.AddSliced(
        rect,
        {b.left * unitsPerPixel, b.bottom * unitsPerPixel, b.right * unitsPerPixel, b.top * unitsPerPixel},
        {0, 0, 1, 1}, {b.left / px.x, b.bottom / px.y, b.right / px.x, b.top / px.y});
  } else if (type_ == ImageType::Filled && fillAmount_ < 1) {
    if (fillAmount_ <= 0) return;
    if (fillMethod_ == FillMethod::Horizontal) {
      // Rect and texture are cut alike, so the art is revealed and not squeezed: a quarter from
      // the right of a 200 wide rect draws its last 50 units with u from 0.75 to 1.
      const float w = rect.width * fillAmount_;
      const bool fromRight = fillOrigin_ == 1;
      const Rect part{fromRight ? rect.x + rect.width - w : rect.x, rect.y, w, rect.height};
      const Rect uv{fromRight ? 1 - fillAmount_ : 0, 0, fillAmount_, 1};
      mesh.AddQuad(part, uv);
    } else if (fillMethod_ == FillMethod::Vertical) {
      const float h = rect.height * fillAmount_;
      const bool fromTop = fillOrigin_ == 1;
      const Rect part{rect.x, fromTop ? rect.y + rect.height - h : rect.y, rect.width, h};
      // Texture v runs downwards while y runs up, so a quarter filled from the bottom uses v from
      // 0.75 to 1.
      const Rect uv{0, fromTop ? 0 : 1 - fillAmount_, 1, fillAmount_};
      mesh.AddQuad(part, uv);
    } else {
      // The sign carries the direction. Origin 0 with a quarter clockwise runs from 180 to 270
      // degrees, the lower left part.
      const float sweep = 360.0f * fillAmount_ * (fillClockwise_ ? 1.0f : -1.0f);
      static constexpr float kStart[4] = {180, 90, 0, 270};  // bottom, right, top, left
      const float start = kStart[std::clamp(fillOrigin_, 0, 3)];
      std::vector<float> angles;
      constexpr int kSteps = 48;
      for (int i = 0; i <= kSteps; ++i) angles.push_back(start + sweep * static_cast<float>(i) / kSteps);
      // The corners, so the edge stays straight.
      for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // A sweep can leave the 0 to 360 range, so whole turns are tried: from 270 over 180
        // degrees it ends at 450 and must pick up 405, which is 45 plus a turn.
        for (float k = -720; k <= 720; k += 360) {
          const float a = corner + k;
          if ((sweep > 0 && a > start && a < start + sweep) || (sweep < 0 && a < start && a > start + sweep))
            angles.push_back(a);
        }
      }
      std::sort(angles.begin(), angles.end());
      // The fan needs its rim points in sweep order, beginning at the start angle; its first point
      // is the centre.
      if (sweep < 0) std::reverse(angles.begin(), angles.end());
      std::vector<Vec2> pts{rect.Center()}, uvs;
      for (float a : angles) pts.push_back(RectEdgePoint(rect, a));
      for (Vec2 p : pts) uvs.push_back({(p.x - rect.x) / rect.width, 1 - (p.y - rect.y) / rect.height});
      mesh.AddFan(pts, uvs);
    }
  } else {
    mesh.AddQuad(rect, {0, 0, 1, 1});
  }
  if (mesh.empty() || !ctx.OnScreen(mesh.ScreenBounds(toScreen))) return;

  const Color c = DrawColor(node);
  if (c.a <= 0) return;
  SDL_Texture* texture = nullptr;
  if (sprite.valid()) {
    float texels = 1;
    if (hasArt)
      texels = sliced ? screenPpu * unitsPerPixel
                      : std::max(std::fabs(rect.width) * screenPpu / px.x,
                                 std::fabs(rect.height) * screenPpu / px.y);
    const SpriteTexture tex = ctx.sprites().Get(sprite, texels);
    if (tex.placeholder) {
      // Covers the whole fitted rect, whatever the fill amount, and still counts as drawn.
      ctx.DrawPlaceholder(toScreen, rect, c.a);
      ++ctx.drawn;
      return;
    }
    texture = tex.texture;
  }
  ++ctx.drawn;
  mesh.Draw(ctx.sdl(), texture, toScreen,
            MaterialColors(c, sharedMaterial().get(), rect.y, rect.y + rect.height));
}

}  // namespace engine
