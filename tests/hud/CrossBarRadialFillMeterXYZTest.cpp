/*
 * Checks how a meter with cross bars for X and Y and a pair of boxes for Z turns the values set on
 * it into fill amounts, box anchors and the size of its zero dot. Cross builds a meter with its
 * parts wired up; a test then sets fields, runs one frame and reads the parts.
 */
#include <gtest/gtest.h>

#include "hud/CrossBarRadialFillMeterXYZ.h"
#include "support/MeterTestFixture.h"

namespace sky {
namespace {

class CrossBarRadialFillMeterXYZTest : public test::MeterFixture {
 protected:
  // A Z filter factor of 1 lets the boxes reach their target in the single frame the tests run. X
  // and Y are left alone here, so a test that reads those bars sets their factors itself.
  CrossBarRadialFillMeterXYZ* Cross(Vec2 size = {400.f, 200.f}) {
    auto* m = MakeMeter<CrossBarRadialFillMeterXYZ>(size);
    Object* o = m->GetObject();
    m->meterXNeg = Fill(o, "XN");
    m->meterXPos = Fill(o, "XP");
    m->meterYNeg = Fill(o, "YN");
    m->meterYPos = Fill(o, "YP");
    m->meterZNeg = Box(o, "ZN");
    m->meterZPos = Box(o, "ZP");
    m->zeroDot = Child(o, "Dot")->AddComponent<Image>();
    m->zDisplayFilterFactor = 1.f;
    return m;
  }
  static void ExpectAnchors(RawImage* image, float min, float max) {
    RectTransform* rt = Rt(image);
    EXPECT_NEAR(rt->anchorMin.x, min, 1e-6f);
    EXPECT_NEAR(rt->anchorMin.y, min, 1e-6f);
    EXPECT_NEAR(rt->anchorMax.x, max, 1e-6f);
    EXPECT_NEAR(rt->anchorMax.y, max, 1e-6f);
  }
};

TEST_F(CrossBarRadialFillMeterXYZTest, RadialPairGrowsTheActiveBoxFromTheCentre) {
  const struct {
    float z, zMax;
    float negMin, negMax, posMin, posMax;
  } cases[] = {
      {0.f, 2000.f, 0.5f, 0.5f, 0.5f, 0.5f},        {1000.f, 2000.f, 0.5f, 0.5f, 0.25f, 0.75f},
      {2000.f, 2000.f, 0.5f, 0.5f, 0.f, 1.f},       {7000.f, 2000.f, 0.5f, 0.5f, 0.f, 1.f},
      {-500.f, 2000.f, 0.375f, 0.625f, 0.5f, 0.5f}, {-7000.f, 2000.f, 0.f, 1.f, 0.5f, 0.5f},
      {-500.f, 0.f, 0.5f, 0.5f, 0.5f, 0.5f},        {800.f, -1.f, 0.5f, 0.5f, 0.5f, 0.5f},
  };
  // The box on the value's side spans 0.5 plus and minus half of |z| / zMax, with that ratio
  // capped at 1: 1000 of 2000 gives 0.25 to 0.75. The other box stays collapsed at 0.5, and a zMax
  // of zero or below collapses both.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.z << " of " << c.zMax);
    auto* m = Cross();
    m->zMax = c.zMax;
    m->SetZ(c.z);
    Frames(1);
    ExpectAnchors(m->meterZNeg.Get(), c.negMin, c.negMax);
    ExpectAnchors(m->meterZPos.Get(), c.posMin, c.posMax);
  }
}

TEST_F(CrossBarRadialFillMeterXYZTest, CrossBarsFillBySign) {
  auto* m = Cross();
  m->xDisplayFilterFactor = m->yDisplayFilterFactor = 1.f;
  m->SetX(-1000.f);
  m->SetY(4000.f);
  Frames(1);
  EXPECT_FLOAT_EQ(m->meterXNeg->FillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(m->meterXPos->FillAmount(), 0.f);
  EXPECT_FLOAT_EQ(m->meterYNeg->FillAmount(), 0.f);
  EXPECT_FLOAT_EQ(m->meterYPos->FillAmount(), 1.f);
}

TEST_F(CrossBarRadialFillMeterXYZTest, ZeroDotIsTwoPercentOfEachSideButNeverBelowItsMinimum) {
  const struct {
    Vec2 meter;  // width, height
    float minSize, dotHeight, dotWidth;
  } cases[] = {
      {{100.f, 200.f}, 10.f, 10.f, 10.f},
      {{600.f, 1000.f}, 10.f, 20.f, 12.f},
      {{600.f, 1000.f}, 15.f, 20.f, 15.f},
  };
  // For a 600 x 1000 meter two percent is 12 wide and 20 high. A minimum of 15 lifts only the
  // width, because the sides are limited separately.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.meter.x << "x" << c.meter.y);
    auto* m = Cross(c.meter);
    m->zeroDotMinSize = c.minSize;
    Frames(1);
    EXPECT_NEAR(Rt(m->zeroDot.Get())->Height(), c.dotHeight, 1e-4f);
    EXPECT_NEAR(Rt(m->zeroDot.Get())->Width(), c.dotWidth, 1e-4f);
  }
}

}  // namespace
}  // namespace sky
