#include <gtest/gtest.h>

#include <vector>

#include "scene/PlayArea.h"

namespace sky {
namespace {

using Box = PlayArea::Box;

// A 1000 x 2000 phone held upright and a 2000 x 1000 window, with panels along their edges.
TEST(PlayAreaFree, EachPanelCutsOffTheSideThatKeepsTheMiddleAndTheSquarestPart) {
  const struct {
    const char* what;
    float w, h;
    std::vector<Box> blocked;
    Box free;
  } cases[] = {
      {"nothing in the way", 1000, 2000, {}, {0, 0, 1000, 2000}},
      {"actions at the bottom, a banner on them", 1000, 2000, {{0, 0, 1000, 600}, {0, 620, 1000, 780}},
       {0, 780, 1000, 2000}},
      // The missile panel beside the band would leave a squarer strip on the left, away from
      // the middle: the band is kept.
      {"top panels and a panel beside the band", 1000, 2000,
       {{0, 0, 1000, 800}, {0, 1400, 1000, 2000}, {450, 1100, 1000, 1400}}, {0, 800, 1000, 1100}},
      {"side columns and a banner between them", 2000, 1000,
       {{0, 0, 400, 1000}, {1500, 0, 2000, 900}, {700, 50, 1200, 150}}, {400, 150, 1500, 1000}},
      {"a banner shrunk to nothing is no panel", 2000, 1000, {{1000, 100, 1000, 100}}, {0, 0, 2000, 1000}},
      {"a panel that misses what is left", 2000, 1000, {{0, 0, 400, 1000}, {100, 100, 300, 300}},
       {400, 0, 2000, 1000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Box f = PlayArea::Free(c.w, c.h, c.blocked);
    EXPECT_FLOAT_EQ(f.x0, c.free.x0);
    EXPECT_FLOAT_EQ(f.y0, c.free.y0);
    EXPECT_FLOAT_EQ(f.x1, c.free.x1);
    EXPECT_FLOAT_EQ(f.y1, c.free.y1);
  }
}

TEST(PlayAreaFree, AScreenCoveredWholeLeavesItsMiddle) {
  const Box f = PlayArea::Free(800, 600, {{0, 0, 800, 600}});
  EXPECT_FLOAT_EQ(f.Width(), 0.f);
  EXPECT_FLOAT_EQ(f.x0, 400.f);
  EXPECT_FLOAT_EQ(f.y0, 300.f);
}

}  // namespace
}  // namespace sky
