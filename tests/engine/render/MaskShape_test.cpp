#include "engine/render/MaskShape.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

float Area(const mask_shape::Polygon& p) {
  float a = 0;
  for (size_t i = 0; i < p.size(); ++i) a += Vec2::Cross(p[i], p[(i + 1) % p.size()]);
  return std::fabs(a) / 2;
}

float Area(const std::vector<mask_shape::Polygon>& pieces) {
  float a = 0;
  for (const auto& p : pieces) a += Area(p);
  return a;
}

// A waisted outline (a contour bottle): the pieces cover it exactly, in either winding, and a box
// across the waist keeps only the glass's part of it.
TEST(MaskShape, AWaistedOutlineSplitsIntoPiecesThatCoverItExactly) {
  const mask_shape::Polygon waisted{{0, 0}, {4, 0}, {4, 2}, {3, 3}, {4, 4}, {4, 6}, {0, 6}, {0, 4}, {1, 3}, {0, 2}};
  const float area = 24 - 2;  // two notches of area 1 each
  for (bool reversed : {false, true}) {
    mask_shape::Polygon p = waisted;
    if (reversed) p.assign(waisted.rbegin(), waisted.rend());
    const auto pieces = mask_shape::Triangulate(p);
    EXPECT_EQ(pieces.size(), p.size() - 2);
    EXPECT_NEAR(Area(pieces), area, 1e-4f);
    // A band 2..4 high: 8 minus the notches.
    const mask_shape::Polygon band{{-1, 2}, {5, 2}, {5, 4}, {-1, 4}};
    EXPECT_NEAR(Area(mask_shape::Intersect(pieces, {band})), 6, 1e-4f);
  }
}

TEST(MaskShape, ConvexClipsOfApartShapesAreEmpty) {
  const mask_shape::Polygon a{{0, 0}, {1, 0}, {1, 1}, {0, 1}}, b{{2, 0}, {3, 0}, {3, 1}, {2, 1}};
  EXPECT_TRUE(mask_shape::ClipConvex(a, b).empty());
  EXPECT_TRUE(mask_shape::Triangulate({{0, 0}, {1, 0}}).empty());
}

}  // namespace
}  // namespace engine
