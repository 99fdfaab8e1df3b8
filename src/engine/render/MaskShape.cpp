/*
 * Turns mask outlines into convex pieces and cuts shapes against them. Triangulate makes the
 * pieces, ClipConvex cuts one polygon to one convex piece, and Intersect does so for each pair
 * from two regions. The functions keep no state, and both windings are accepted through the sign
 * of the area.
 */
#include "engine/render/MaskShape.h"

#include <cmath>

namespace engine::mask_shape {
namespace {

float SignedArea(const Polygon& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += Vec2::Cross(p[i], p[(i + 1) % p.size()]);
  return a / 2;
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  // Counter-clockwise a, b, c: inside (or on an edge) when left of every edge.
  return Vec2::Cross(b - a, p - a) >= 0 && Vec2::Cross(c - b, p - b) >= 0 && Vec2::Cross(a - c, p - c) >= 0;
}

}  // namespace

std::vector<Polygon> Triangulate(const Polygon& outline) {
  std::vector<Polygon> out;
  Polygon p = outline;
  if (p.size() < 3) return out;
  // The ear test below takes a left turn as convex, which holds only for counter-clockwise points.
  if (SignedArea(p) < 0) p.assign(outline.rbegin(), outline.rend());
  // Bounds the search at n * n steps, so an outline that yields no more ears still ends the loop.
  size_t guard = p.size() * p.size();
  size_t i = 0;
  while (p.size() > 3 && guard-- > 0) {
    const size_t n = p.size();
    const Vec2 a = p[(i + n - 1) % n], b = p[i % n], c = p[(i + 1) % n];
    const float turn = Vec2::Cross(b - a, c - b);
    bool ear = turn > 0;
    for (size_t k = 0; ear && k < n; ++k) {
      const Vec2 q = p[k];
      if (k == (i + n - 1) % n || k == i % n || k == (i + 1) % n) continue;
      // A corner on the triangle's edge counts as inside and also blocks the ear.
      if (InTriangle(q, a, b, c)) ear = false;
    }
    if (ear) {
      out.push_back({a, b, c});
      p.erase(p.begin() + static_cast<std::ptrdiff_t>(i % n));
      if (i >= p.size()) i = 0;
    } else if (std::fabs(turn) < 1e-9f) {
      p.erase(p.begin() + static_cast<std::ptrdiff_t>(i % n));  // a straight run: the point adds nothing
      if (i >= p.size()) i = 0;
    } else {
      i = (i + 1) % n;
    }
  }
  if (p.size() == 3 && std::fabs(SignedArea(p)) > 0) out.push_back(p);
  return out;
}

Polygon ClipConvex(const Polygon& subject, const Polygon& clip) {
  if (clip.size() < 3 || subject.size() < 3) return {};
  // Flips the distances for a clockwise clip polygon, so that inside is never negative.
  const float side = SignedArea(clip) >= 0 ? 1.0f : -1.0f;
  Polygon poly = subject, next;
  for (size_t e = 0; e < clip.size() && !poly.empty(); ++e) {
    const Vec2 a = clip[e], b = clip[(e + 1) % clip.size()];
    auto d = [&](Vec2 p) { return Vec2::Cross(b - a, p - a) * side; };
    next.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
      const Vec2 cur = poly[i], prev = poly[(i + poly.size() - 1) % poly.size()];
      const float dc = d(cur), dp = d(prev);
      if (dc >= 0) {
        // Entering: the crossing goes in before the current point. With dp = -1 and dc = 3 the
        // factor is -1 / -4 = 0.25, a quarter of the way from prev.
        if (dp < 0) next.push_back(prev + (cur - prev) * (dp / (dp - dc)));
        next.push_back(cur);
      } else if (dp >= 0) {
        next.push_back(prev + (cur - prev) * (dp / (dp - dc)));
      }
    }
    poly.swap(next);
  }
  // Shapes that merely touch leave a sliver or a line, which counts as no overlap.
  if (poly.size() < 3 || std::fabs(SignedArea(poly)) < 1e-6f) return {};
  return poly;
}

std::vector<Polygon> Intersect(const std::vector<Polygon>& a, const std::vector<Polygon>& b) {
  std::vector<Polygon> out;
  for (const Polygon& p : a)
    for (const Polygon& q : b)
      if (Polygon piece = ClipConvex(p, q); !piece.empty()) out.push_back(std::move(piece));
  return out;
}

}  // namespace engine::mask_shape
