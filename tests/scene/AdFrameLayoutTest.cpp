#include <gtest/gtest.h>

#include "scene/AdFrameLayout.h"

namespace sky {
namespace {

// The modal ads' pictures keep their proportions and stay inside the free share of the screen,
// away from the controls on the right and the message log at the bottom.
TEST(AdFrameLayoutTest, PicturesFitTheFreeShareInEitherOrientation) {
  AdFrameLayout layout;
  struct Row {
    int w, h;
    float aspect;
  };
  const Row rows[] = {{1920, 1080, 16.f / 9.f}, {1280, 720, 16.f / 9.f}, {1080, 1920, 9.f / 16.f},
                      {2560, 1080, 16.f / 9.f}, {720, 1280, 9.f / 16.f}, {1, 1, 16.f / 9.f}};
  for (const Row& r : rows) {
    SCOPED_TRACE(::testing::Message() << r.w << "x" << r.h);
    Vec2 lo, hi;
    layout.Compute(r.w, r.h, lo, hi);
    const float width = (hi.x - lo.x) * static_cast<float>(r.w), height = (hi.y - lo.y) * static_cast<float>(r.h);
    EXPECT_NEAR(width / height, r.aspect, 1e-3f);
    EXPECT_GE(lo.x, layout.areaMin.x - 1e-6f);
    EXPECT_GE(lo.y, layout.areaMin.y - 1e-6f);
    EXPECT_LE(hi.x, layout.areaMax.x + 1e-6f);
    EXPECT_LE(hi.y, layout.areaMax.y + 1e-6f);
    // It fills the share one way or the other.
    EXPECT_TRUE(std::abs(hi.x - lo.x - (layout.areaMax.x - layout.areaMin.x)) < 1e-4f ||
                std::abs(hi.y - lo.y - (layout.areaMax.y - layout.areaMin.y)) < 1e-4f);
  }
}

}  // namespace
}  // namespace sky
