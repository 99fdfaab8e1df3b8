/*
 * Samples the object's position over time and draws the samples as one strip of triangles.
 * LateUpdate drops expired points at the front of points_ and adds new ones at the back, so the
 * deque runs from oldest to newest. Render relies on that order, adds the object's drawn position
 * as the newest point and turns each point into two vertices, one on either side.
 */
#include "engine/render/TrailRenderer.h"

#include <SDL.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace engine {

// Without this, a trail enabled again could join up with where the object was before.
void TrailRenderer::OnEnable() { points_.clear(); }

// Births only grow towards the back, so the loop can stop at the first point still alive.
void TrailRenderer::DropOld(double now) {
  while (!points_.empty() && now - points_.front().born > time_) points_.pop_front();
}

void TrailRenderer::LateUpdate() {
  const double now = world().time().time;
  DropOld(now);
  if (!emitting_) return;
  const Vec2 p = transform().position().xy();
  if (points_.empty() || Vec2::Distance(points_.back().position, p) >= minVertexDistance_)
    points_.push_back({p, now});
}

void TrailRenderer::Render(RenderContext& ctx, const DrawState& state) {
  if (time_ <= 0) return;
  const double now = world().time().time;
  // Oldest first, then the object itself as the head.
  std::vector<std::pair<Vec2, float>> line;  // position, age fraction
  line.reserve(points_.size() + 1);
  for (const Point& pt : points_) {
    const float age = static_cast<float>((now - pt.born) / time_);
    if (age <= 1.0f) line.emplace_back(pt.position, Clamp01(age));
  }
  if (emitting_ || !line.empty()) {
    const Vec2 head = state.pose.position;
    if (line.empty() || Vec2::Distance(line.back().first, head) > 1e-5f) line.emplace_back(head, 0.0f);
  }
  if (line.size() < 2) return;

  SDL_Texture* texture = nullptr;
  if (sprite_.valid()) {
    const SpriteTexture t = ctx.sprites().Get(sprite_, 1.0f);
    if (!t.placeholder) texture = t.texture;
  }
  const size_t n = line.size();
  scratch_.resize(n * 2 * sizeof(SDL_Vertex));
  auto* v = reinterpret_cast<SDL_Vertex*>(scratch_.data());
  const ViewTransform& view = ctx.view();
  for (size_t i = 0; i < n; ++i) {
    // The direction runs between both neighbours, which evens out corners; an end point stands in
    // for its missing neighbour.
    const Vec2 prev = line[i > 0 ? i - 1 : i].first;
    const Vec2 next = line[i + 1 < n ? i + 1 : i].first;
    Vec2 dir = (next - prev).Normalized();
    if (dir.SqrLength() == 0) dir = {1, 0};
    const Vec2 normal{-dir.y, dir.x};
    const float t = line[i].second;
    // With the default widths 1 and 0, an age fraction of 0.25 gives width 0.75 and half 0.375.
    const float half = Lerp(startWidth_, endWidth_, t) * 0.5f;
    Color c = gradient_.Evaluate(t);
    c.a *= state.alpha;
    const Rgba8 rgba = ToRgba8(c);
    const Vec2 a = view.ToScreen(line[i].first + normal * half);
    const Vec2 b = view.ToScreen(line[i].first - normal * half);
    const float u = static_cast<float>(i) / static_cast<float>(n - 1);
    v[2 * i] = {{a.x, a.y}, {rgba.r, rgba.g, rgba.b, rgba.a}, {u, 0}};
    v[2 * i + 1] = {{b.x, b.y}, {rgba.r, rgba.g, rgba.b, rgba.a}, {u, 1}};
  }
  indices_.clear();
  for (size_t i = 0; i + 1 < n; ++i) {
    // Two triangles join points i and i + 1: for i = 0 they are 0, 1, 2 and 1, 3, 2.
    const int a = static_cast<int>(2 * i), b = a + 1, c = a + 2, d = a + 3;
    indices_.insert(indices_.end(), {a, b, c, b, d, c});
  }
  ++ctx.drawn;
  SDL_RenderGeometry(ctx.sdl(), texture, v, static_cast<int>(n * 2), indices_.data(),
                     static_cast<int>(indices_.size()));
}

}  // namespace engine
