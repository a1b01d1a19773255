/*
 * Checks how an image's fill amount is clamped and which part of a rectangle each fill method
 * covers. The geometry is tested without a scene: UiGeometry::Filled writes a triangle list, whose
 * area gives the size of the filled part and whose centroid shows where it lies. Both are needed,
 * as a quarter at the wrong corner has the right area.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ui/Image.h"
#include "platform/ui/UiGeometry.h"

namespace sky {
namespace {

TEST(UiImage, FillAmountIsClampedToZeroToOne) {
  struct Case {
    float in, out;
  };
  const std::vector<Case> cases = {{0.3f, 0.3f},
                                   {-1.f, 0.f},
                                   {2.f, 1.f},
                                   {0.f, 0.f},
                                   {1.f, 1.f},
                                   {std::numeric_limits<float>::quiet_NaN(), 0.f},
                                   {std::numeric_limits<float>::infinity(), 1.f}};
  Image image;
  for (const Case& k : cases) {
    image.SetFillAmount(k.in);
    EXPECT_FLOAT_EQ(image.FillAmount(), k.out) << k.in;
  }
}

// Weights each triangle's centre by its area, so the result does not depend on how the shape was
// cut up. The absolute value makes winding irrelevant, and an empty shape gives zero instead of a
// division by zero.
Vec2 Centroid(const std::vector<UiGeometry::Point>& t) {
  Vec2 sum{0.f};
  float area = 0.f;
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    Vec2 u = t[i + 1].pos - t[i].pos, v = t[i + 2].pos - t[i].pos;
    float a = std::abs(u.x * v.y - u.y * v.x) * 0.5f;
    sum += (t[i].pos + t[i + 1].pos + t[i + 2].pos) / 3.f * a;
    area += a;
  }
  return area > 0 ? sum / area : Vec2(0.f);
}

TEST(UiImage, FilledShapesCoverTheirShareFromTheirOrigin) {
  using M = Image::FillMethod;
  const sky::Rect r{-50, -50, 100, 100};  // centred square
  struct Case {
    std::string label;
    M method;
    int origin;
    bool clockwise;
    float amount;
    float area;     // share of the square
    Vec2 centroid;  // of the filled part
  };
  // Y points up, and radial origins 0 to 3 are bottom, right, top and left. The eighth from the
  // top is the triangle (0, 0), (0, 50), (50, 50): area 1250 of 10000, centroid (50/3, 100/3).
  // Three quarters leave out the lower right quarter centred on (25, -25), so the rest balances at
  // (-25/3, 25/3).
  const std::vector<Case> cases = {
      {"half from the left", M::Horizontal, 0, true, 0.5f, 0.5f, {-25, 0}},
      {"quarter from the right", M::Horizontal, 1, true, 0.25f, 0.25f, {37.5f, 0}},
      {"half from the top", M::Vertical, 1, true, 0.5f, 0.5f, {0, 25}},
      {"empty", M::Vertical, 0, true, 0.f, 0.f, {0, 0}},
      {"radial quarter from the bottom, clockwise", M::Radial360, 0, true, 0.25f, 0.25f, {-25, -25}},
      {"radial quarter from the bottom, counter-clockwise", M::Radial360, 0, false, 0.25f, 0.25f, {25, -25}},
      {"radial eighth from the top, clockwise", M::Radial360, 2, true, 0.125f, 0.125f, {50.f / 3, 100.f / 3}},
      {"radial half from the left", M::Radial360, 3, true, 0.5f, 0.5f, {0, 25}},
      {"radial three quarters", M::Radial360, 1, false, 0.75f, 0.75f, {-25.f / 3, 25.f / 3}},
      {"radial full", M::Radial360, 0, true, 1.f, 1.f, {0, 0}},
  };
  for (const Case& k : cases) {
    std::vector<UiGeometry::Point> t;
    UiGeometry::Filled(r, {0, 0, 1, 1}, k.method, k.origin, k.amount, k.clockwise, t);
    EXPECT_NEAR(UiGeometry::Area(t), k.area * 10000.f, 1.f) << k.label;
    // An empty fill has no centroid to compare.
    if (k.amount > 0) {
      Vec2 c = Centroid(t);
      EXPECT_NEAR(c.x, k.centroid.x, 0.05f) << k.label;
      EXPECT_NEAR(c.y, k.centroid.y, 0.05f) << k.label;
    }
    // Texture coordinates follow the position across the picture.
    for (const auto& p : t) {
      EXPECT_NEAR(p.uv.x, (p.pos.x + 50) / 100, 1e-4f) << k.label;
      EXPECT_NEAR(p.uv.y, (p.pos.y + 50) / 100, 1e-4f) << k.label;
    }
  }
}

}  // namespace
}  // namespace sky
