#include "engine/render/SpriteMesh.h"

#include <SDL.h>

#include <limits>

namespace engine {

Rgba8 ToRgba8(Color c) {
  auto b = [](float v) { return static_cast<unsigned char>(Clamp01(v) * 255.0f + 0.5f); };
  return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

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

void SpriteMesh::AddQuad(Rect local, Rect uv) {
  const int a = AddVertex({local.x, local.y}, {uv.x, uv.y + uv.height});
  const int b = AddVertex({local.x + local.width, local.y}, {uv.x + uv.width, uv.y + uv.height});
  const int c = AddVertex({local.x + local.width, local.y + local.height}, {uv.x + uv.width, uv.y});
  const int d = AddVertex({local.x, local.y + local.height}, {uv.x, uv.y});
  indices_.insert(indices_.end(), {a, b, c, a, c, d});
}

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
  if (positions_.empty()) return {};
  return {minX, minY, maxX - minX, maxY - minY};
}

void SpriteMesh::Draw(SDL_Renderer* renderer, SDL_Texture* texture, const Affine2& m, const VertexColors& colors) {
  if (indices_.empty() || !renderer) return;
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

}  // namespace engine
