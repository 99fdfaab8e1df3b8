/*
 * Collects sprite geometry as indexed triangles in local space and draws it through SDL. The Add
 * methods append, so several shapes can share a mesh until Clear empties it. Draw maps the
 * vertices through the matrix, first trying a plain texture copy for a lone unrotated quad;
 * DrawClipped cuts the mapped triangles to mask pieces. Vertex colours come from the local height
 * before mapping, so a gradient turns with the sprite.
 */
#include "engine/render/SpriteMesh.h"

#include <SDL.h>

#include <cmath>
#include <limits>

namespace engine {

Rgba8 ToRgba8(Color c) { return {UnitToByte(c.r), UnitToByte(c.g), UnitToByte(c.b), UnitToByte(c.a)}; }

// With minY 0 and maxY 10, a height of 2.5 gives t = 0.25, a quarter of the way from bottom to
// top. A range of zero height takes the bottom colour instead of dividing by zero.
Color VertexColors::At(float localY) const {
  if (!gradient) return tint;
  const float span = maxY - minY;
  const float t = span != 0 ? Clamp01((localY - minY) / span) : 0.0f;
  return tint * Color::Lerp(bottom, top, t);
}

void SpriteMesh::Clear() {
  positions_.clear();
  uvs_.clear();
  indices_.clear();
}

int SpriteMesh::AddVertex(Vec2 p, Vec2 uv) {
  positions_.push_back(p);
  uvs_.push_back(uv);
  return static_cast<int>(positions_.size()) - 1;
}

// Local y grows upwards but v grows downwards, so the lower corners take uv.y + uv.height.
// DrawAsCopy reads corners by index and depends on this order.
void SpriteMesh::AddQuad(Rect local, Rect uv) {
  const int a = AddVertex({local.x, local.y}, {uv.x, uv.y + uv.height});
  const int b = AddVertex({local.x + local.width, local.y}, {uv.x + uv.width, uv.y + uv.height});
  const int c = AddVertex({local.x + local.width, local.y + local.height}, {uv.x + uv.width, uv.y});
  const int d = AddVertex({local.x, local.y + local.height}, {uv.x, uv.y});
  indices_.insert(indices_.end(), {a, b, c, a, c, d});
}

// `lb` is in local units and `ub` in texture coordinates. Insets 20 and 40 on a width of 30 are
// scaled by 0.5 to 10 and 20; the middle column is then zero wide and gets no triangles. `ub` is
// not scaled, so the corners still show their whole part of the texture, squeezed.
void SpriteMesh::AddSliced(Rect local, SpriteBorder lb, Rect uv, SpriteBorder ub) {
  // Shrink insets that do not fit.
  const float horiz = lb.left + lb.right, vert = lb.bottom + lb.top;
  if (horiz > std::fabs(local.width) && horiz > 0) {
    const float k = std::fabs(local.width) / horiz;
    lb.left *= k;
    lb.right *= k;
  }
  if (vert > std::fabs(local.height) && vert > 0) {
    const float k = std::fabs(local.height) / vert;
    lb.bottom *= k;
    lb.top *= k;
  }
  const float xs[4] = {local.x, local.x + lb.left, local.x + local.width - lb.right, local.x + local.width};
  const float ys[4] = {local.y, local.y + lb.bottom, local.y + local.height - lb.top, local.y + local.height};
  const float us[4] = {uv.x, uv.x + ub.left, uv.x + uv.width - ub.right, uv.x + uv.width};
  const float vs[4] = {uv.y + uv.height, uv.y + uv.height - ub.bottom, uv.y + ub.top, uv.y};
  int grid[4][4];
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) grid[j][i] = AddVertex({xs[i], ys[j]}, {us[i], vs[j]});
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] - xs[i] == 0 || ys[j + 1] - ys[j] == 0) continue;
      const int a = grid[j][i], b = grid[j][i + 1], c = grid[j + 1][i + 1], d = grid[j + 1][i];
      indices_.insert(indices_.end(), {a, b, c, a, c, d});
    }
  }
}

// All triangles share the first point, so the points should run in order round a convex shape;
// five points give three triangles.
void SpriteMesh::AddFan(const std::vector<Vec2>& local, const std::vector<Vec2>& uv) {
  if (local.size() < 3 || uv.size() != local.size()) return;
  const int first = AddVertex(local[0], uv[0]);
  for (size_t i = 1; i < local.size(); ++i) AddVertex(local[i], uv[i]);
  for (size_t i = 1; i + 1 < local.size(); ++i)
    indices_.insert(indices_.end(), {first, first + static_cast<int>(i), first + static_cast<int>(i) + 1});
}

void SpriteMesh::Mirror(bool x, bool y) {
  if (!x && !y) return;
  for (Vec2& p : positions_) {
    if (x) p.x = -p.x;
    if (y) p.y = -p.y;
  }
}

Rect SpriteMesh::ScreenBounds(const Affine2& m) const {
  float minX = std::numeric_limits<float>::max(), minY = minX;
  float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
  for (Vec2 p : positions_) {
    Vec2 s = m.Map(p);
    minX = std::min(minX, s.x);
    minY = std::min(minY, s.y);
    maxX = std::max(maxX, s.x);
    maxY = std::max(maxY, s.y);
  }
  // With no vertices the limits are still inverted and would give a meaningless rect.
  if (positions_.empty()) return {};
  return {minX, minY, maxX - minX, maxY - minY};
}

// Returns false with nothing drawn when the mesh does not qualify, and Draw then sends it as
// triangles. A copy takes one colour for the whole texture, which is why a gradient rules it out.
bool SpriteMesh::DrawAsCopy(SDL_Renderer* renderer, SDL_Texture* texture, const Affine2& m,
                            const VertexColors& colors) {
  if (!texture || positions_.size() != 4 || indices_.size() != 6 || colors.gradient) return false;
  if (m.b != 0 || m.c != 0) return false;  // rotated
  // AddQuad order: bottom-left, bottom-right, top-right, top-left.
  const Vec2 p0 = m.Map(positions_[0]), p2 = m.Map(positions_[2]);
  const Vec2 uv0 = uvs_[3], uv1 = uvs_[1];  // top-left and bottom-right texture corners
  int tw = 0, th = 0;
  if (SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th) != 0) return false;
  const float u0 = std::min(uv0.x, uv1.x), u1 = std::max(uv0.x, uv1.x);
  const float v0 = std::min(uv0.y, uv1.y), v1 = std::max(uv0.y, uv1.y);
  // Texture coordinates become whole texels: u from 0.25 to 0.75 on a width of 128 gives x 32 and
  // width 64. A very thin strip still selects one texel.
  const SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)),
                     std::max(1, static_cast<int>(std::lround((u1 - u0) * tw))),
                     std::max(1, static_cast<int>(std::lround((v1 - v0) * th)))};
  const SDL_FRect dst{std::min(p0.x, p2.x), std::min(p0.y, p2.y), std::fabs(p2.x - p0.x),
                      std::fabs(p2.y - p0.y)};
  int flip = SDL_FLIP_NONE;
  // Both rects were made positive above, which loses their direction. A flip is needed when just
  // one of position and texture runs backwards; two reversals cancel out. Screen y grows
  // downwards, so an upright quad has p2.y below p0.y in value.
  if ((p2.x < p0.x) != (uv1.x < uv0.x)) flip |= SDL_FLIP_HORIZONTAL;
  if ((p2.y > p0.y) != (uv0.y > uv1.y)) flip |= SDL_FLIP_VERTICAL;
  const Rgba8 c = ToRgba8(colors.tint);
  SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(texture, c.a);
  SDL_RenderCopyExF(renderer, texture, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  // The modulation stays on the texture, which other sprites may share, so it is reset or the next
  // copy would be tinted too.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  return true;
}

void SpriteMesh::Draw(SDL_Renderer* renderer, SDL_Texture* texture, const Affine2& m,
                      const VertexColors& colors) {
  if (indices_.empty() || !renderer) return;
  if (DrawAsCopy(renderer, texture, m, colors)) return;
  scratch_.resize(positions_.size() * sizeof(SDL_Vertex));
  auto* verts = reinterpret_cast<SDL_Vertex*>(scratch_.data());
  for (size_t i = 0; i < positions_.size(); ++i) {
    const Vec2 s = m.Map(positions_[i]);
    const Rgba8 c = ToRgba8(colors.At(positions_[i].y));
    verts[i].position = {s.x, s.y};
    verts[i].color = {c.r, c.g, c.b, c.a};
    verts[i].tex_coord = {uvs_[i].x, uvs_[i].y};
  }
  SDL_RenderGeometry(renderer, texture, verts, static_cast<int>(positions_.size()), indices_.data(),
                     static_cast<int>(indices_.size()));
}

namespace {

struct ClipVertex {
  Vec2 pos;
  Vec2 uv;
  Color color;
};

ClipVertex LerpVertex(const ClipVertex& a, const ClipVertex& b, float t) {
  return {Vec2::Lerp(a.pos, b.pos, t), Vec2::Lerp(a.uv, b.uv, t), Color::Lerp(a.color, b.color, t)};
}

}  // namespace

// Cuts each triangle against each piece and draws what is left in one call. The pieces must be in
// the same space as the mapped vertices, convex, and free of overlap, or translucent parts would
// be blended twice. No pieces means nothing is drawn.
void SpriteMesh::DrawClipped(SDL_Renderer* renderer, SDL_Texture* texture, const Affine2& m,
                             const VertexColors& colors, const std::vector<std::vector<Vec2>>& clipPieces) {
  if (indices_.empty() || !renderer || clipPieces.empty()) return;
  std::vector<SDL_Vertex> out;
  std::vector<ClipVertex> triangle, poly, next;
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    triangle.clear();
    for (size_t k = 0; k < 3; ++k) {
      const int i = indices_[t + k];
      triangle.push_back({m.Map(positions_[static_cast<size_t>(i)]), uvs_[static_cast<size_t>(i)],
                          colors.At(positions_[static_cast<size_t>(i)].y)});
    }
    for (const std::vector<Vec2>& clip : clipPieces) {
      if (clip.size() < 3) continue;
      // Winding of the piece, so "inside" is the same side for either orientation.
      float area = 0;
      for (size_t i = 0; i < clip.size(); ++i) area += Vec2::Cross(clip[i], clip[(i + 1) % clip.size()]);
      const float side = area >= 0 ? 1.0f : -1.0f;
      poly = triangle;
      // Sutherland-Hodgman against each edge of the piece.
      for (size_t e = 0; e < clip.size() && !poly.empty(); ++e) {
        const Vec2 a = clip[e], b = clip[(e + 1) % clip.size()];
        auto inside = [&](Vec2 p) { return Vec2::Cross(b - a, p - a) * side >= 0; };
        // Signed distances 6 and -2 give t = 6 / 8 = 0.75, so the cut lies three quarters of the
        // way from p to q. It is called only when one point is inside and the other outside, so
        // the divisor is not zero.
        auto cut = [&](const ClipVertex& p, const ClipVertex& q) {
          const float dp = Vec2::Cross(b - a, p.pos - a), dq = Vec2::Cross(b - a, q.pos - a);
          return LerpVertex(p, q, dp / (dp - dq));
        };
        next.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
          const ClipVertex& cur = poly[i];
          const ClipVertex& prev = poly[(i + poly.size() - 1) % poly.size()];
          const bool ci = inside(cur.pos), pi = inside(prev.pos);
          if (ci) {
            // The crossing point goes in before the current vertex to keep the polygon's corners
            // in order.
            if (!pi) next.push_back(cut(prev, cur));
            next.push_back(cur);
          } else if (pi) {
            next.push_back(cut(prev, cur));
          }
        }
        poly.swap(next);
      }
      // The remainder is convex, so a fan from its first corner covers it: five corners give three
      // triangles, and fewer than three give none.
      for (size_t i = 1; i + 1 < poly.size(); ++i) {
        for (const ClipVertex* v : {&poly[0], &poly[i], &poly[i + 1]}) {
          const Rgba8 c = ToRgba8(v->color);
          out.push_back({{v->pos.x, v->pos.y}, {c.r, c.g, c.b, c.a}, {v->uv.x, v->uv.y}});
        }
      }
    }
  }
  // Without an index list SDL takes the vertices in threes, the way the fan wrote them.
  if (!out.empty())
    SDL_RenderGeometry(renderer, texture, out.data(), static_cast<int>(out.size()), nullptr, 0);
}

}  // namespace engine
