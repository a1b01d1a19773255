#include <gtest/gtest.h>

#include <cmath>

#include "hud/BarMeterXYZ.h"
#include "platform/DevLog.h"
#include "support/MeterTestFixture.h"

namespace sky {
namespace {

class BarMeterXYZTest : public test::MeterFixture {
 protected:
  BarMeterXYZ* Bars(Vec2 size = {400.f, 200.f}) {
    BarMeterXYZ* m = MakeMeter<BarMeterXYZ>(size);
    Object* o = m->GetObject();
    m->meterXNeg = Fill(o, "XN");
    m->meterXPos = Fill(o, "XP");
    m->meterYNeg = Fill(o, "YN");
    m->meterYPos = Fill(o, "YP");
    m->meterZNeg = Fill(o, "ZN");
    m->meterZPos = Fill(o, "ZP");
    m->zeroBar = Child(o, "Zero", {0.f, 0.5f}, {1.f, 0.5f})->AddComponent<Image>();
    return m;
  }
};

TEST_F(BarMeterXYZTest, EasesHalfTheRemainingDifferencePerFrame) {
  BarMeterXYZ* m = Bars();
  m->SetX(1000.f);
  m->SetY(-1000.f);
  const float expected[] = {500.f, 750.f, 875.f, 937.5f};
  for (float e : expected) {
    Frames(1);
    EXPECT_FLOAT_EQ(m->drawX, e);
    EXPECT_FLOAT_EQ(m->drawY, -e);
    EXPECT_FLOAT_EQ(m->drawZ, 0.f);
  }
  // Per frame, not per second: a longer frame eases by the same share.
  m->SetX(0.f);
  Frames(1, 0.5f);
  EXPECT_FLOAT_EQ(m->drawX, 937.5f / 2.f);
}

TEST_F(BarMeterXYZTest, FilterFactorsAreHeldToZeroToOne) {
  const struct {
    float factor, afterOneFrame;
  } cases[] = {{1.f, 1000.f}, {0.f, 0.f}, {1.5f, 1000.f}, {-0.5f, 0.f}, {0.25f, 250.f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.factor);
    BarMeterXYZ* m = Bars();
    m->xDisplayFilterFactor = m->yDisplayFilterFactor = m->zDisplayFilterFactor = c.factor;
    m->SetX(1000.f);
    m->SetY(1000.f);
    m->SetZ(1000.f);
    Frames(1);
    EXPECT_FLOAT_EQ(m->drawX, c.afterOneFrame);
    EXPECT_FLOAT_EQ(m->drawY, c.afterOneFrame);
    EXPECT_FLOAT_EQ(m->drawZ, c.afterOneFrame);
    Frames(1);
    // A second frame: a factor of 0 still never moves, one of 1 stays on the target.
    const float second = c.factor <= 0.f   ? 0.f
                         : c.factor >= 1.f ? 1000.f
                                           : 1000.f - (1000.f - c.afterOneFrame) * (1.f - c.factor);
    EXPECT_FLOAT_EQ(m->drawX, second);
  }
}

TEST_F(BarMeterXYZTest, BarPairFillsBySignUpToFullScale) {
  const struct {
    float value, neg, pos;
  } cases[] = {
      {0.f, 0.f, 0.f},      {500.f, 0.f, 0.25f}, {2000.f, 0.f, 1.f},  {9000.f, 0.f, 1.f},
      {-500.f, 0.25f, 0.f}, {-2000.f, 1.f, 0.f}, {-9000.f, 1.f, 0.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    BarMeterXYZ* m = Bars();
    m->xDisplayFilterFactor = m->yDisplayFilterFactor = m->zDisplayFilterFactor = 1.f;
    m->SetX(c.value);
    m->SetY(c.value);
    m->SetZ(c.value);
    Frames(1);
    for (const auto& [neg, pos] : {std::pair{m->meterXNeg, m->meterXPos}, std::pair{m->meterYNeg, m->meterYPos},
                                   std::pair{m->meterZNeg, m->meterZPos}}) {
      EXPECT_FLOAT_EQ(neg->FillAmount(), c.neg);
      EXPECT_FLOAT_EQ(pos->FillAmount(), c.pos);
    }
  }
}

TEST_F(BarMeterXYZTest, FirstFrameDrawsZeroAndMissingImagesAreSkipped) {
  BarMeterXYZ* m = Bars();
  m->meterYNeg.Reset();
  m->zeroBar.Reset();
  Frames(1);
  EXPECT_FLOAT_EQ(m->meterXNeg->FillAmount(), 0.f);
  EXPECT_FLOAT_EQ(m->meterXPos->FillAmount(), 0.f);
  EXPECT_FLOAT_EQ(m->meterYPos->FillAmount(), 0.f);
  EXPECT_EQ(m->meterRT.Get(), Rt(m));
  EXPECT_FALSE(m->zeroBarRT);
}

TEST_F(BarMeterXYZTest, FullScaleNotPositiveShowsNoReadingAndSaysSoOnce) {
  for (float bad : {0.f, -100.f}) {
    SCOPED_TRACE(bad);
    DevLog::Clear();
    BarMeterXYZ* m = Bars();
    m->xMax = bad;
    m->xDisplayFilterFactor = 1.f;
    m->SetX(-300.f);
    Frames(5);
    for (Image* i : {m->meterXNeg.Get(), m->meterXPos.Get()}) {
      EXPECT_TRUE(std::isfinite(i->FillAmount()));
      EXPECT_FLOAT_EQ(i->FillAmount(), 0.f);
    }
    int lines = 0;
    for (const auto& l : DevLog::Lines()) lines += l.find("xMax") != std::string::npos;
    EXPECT_EQ(lines, 1);
  }
}

TEST_F(BarMeterXYZTest, ZeroBarHeightFollowsTheMeterWithTheBoundBeforeScaling) {
  const struct { float meterHeight, barHeight; } cases[] = {{300.f, 6.f}, {0.5f, 0.02f}, {1.f, 0.02f}, {200.f, 4.f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.meterHeight);
    BarMeterXYZ* m = Bars({400.f, c.meterHeight});
    Frames(1);
    EXPECT_NEAR(Rt(m->zeroBar.Get())->Height(), c.barHeight, 1e-5f);
  }
}

}  // namespace
}  // namespace sky
