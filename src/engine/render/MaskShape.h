#pragma once

#include <vector>

#include "engine/core/Math.h"

namespace engine {

// Polygon helpers for sprite masks: a mask's shape is kept as convex pieces, so sprites are cut to
// any outline (a waisted bottle) by clipping against each piece in turn.
namespace mask_shape {

using Polygon = std::vector<Vec2>;

// A simple polygon (either winding) split into triangles by ear clipping; fewer than three points,
// or points that make no ear, give what was found so far.
std::vector<Polygon> Triangulate(const Polygon& outline);

// `subject` cut to the convex polygon `clip` (either winding, Sutherland-Hodgman); empty when they
// do not overlap.
Polygon ClipConvex(const Polygon& subject, const Polygon& clip);

// The overlap of two regions, each a union of convex pieces.
std::vector<Polygon> Intersect(const std::vector<Polygon>& a, const std::vector<Polygon>& b);

}  // namespace mask_shape
}  // namespace engine
