/*
 * Runs the same needle tests over two meter types that differ in how they show Z. The fixture
 * builds the pivot, arm, zero dot and Z parts by hand and wires them into the meter; tests then
 * set X, Y and Z, run frames and read the pivot's angle and the arm's scale. A filter factor sets
 * how much of the remaining distance a drawn value covers in each frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "hud/WiperBarMeterXYZ.h"
#include "hud/WiperRadialFillMeterXYZ.h"
#include "support/MeterTestFixture.h"

namespace sky {
namespace {

// Both needle styles share the needle, its easing and the zero dot; only Z differs.
template <class W>
class WiperMeterXYZTest : public test::MeterFixture {
 protected:
  W* Wiper(Vec2 size = {400.f, 200.f}) {
    W* m = this->template MakeMeter<W>(size);
    Object* o = m->GetObject();
    Object* pivot = Child(o, "Pivot");
    Object* arm = Child(pivot, "Arm");
    // The arm is anchored at the middle of its left edge, so scaling it in x stretches it outwards
    // from the needle's pivot.
    Rt(arm)->pivot = {0.f, 0.5f};
    Rt(arm)->sizeDelta = {80.f, 1.f};
    m->meterNeedlePivot = pivot;
    m->meterNeedleArm = arm;
    m->zeroDot = Child(o, "Dot")->template AddComponent<Image>();
    // The Z parts have different types in the two meters. The branch not taken is discarded for
    // each type, so its assignments need not compile.
    if constexpr (std::is_same_v<W, WiperBarMeterXYZ>) {
      m->meterZNeg = Fill(o, "ZN");
      m->meterZPos = Fill(o, "ZP");
    } else {
      m->meterZNeg = Box(o, "ZN");
      m->meterZPos = Box(o, "ZP");
    }
    return m;
  }
  static float Angle(W* m) { return m->meterNeedlePivot->LocalEulerAngles().z; }
  static float Length(W* m) { return m->meterNeedleArm->LocalScale().x; }
};

using WiperTypes = ::testing::Types<WiperBarMeterXYZ, WiperRadialFillMeterXYZ>;
// Each TYPED_TEST below runs once per type. The fixture's base depends on the type, which is why
// its members are reached through `this->`.
TYPED_TEST_SUITE(WiperMeterXYZTest, WiperTypes);

// Brings angles into 0..360 so that equal directions compare equal: -90 becomes 630 and then 270.
// The added 720 keeps the fmod argument positive for anything above -720.
float Wrap(float degrees) { return std::fmod(degrees + 720.f, 360.f); }

TYPED_TEST(WiperMeterXYZTest, NeedlePointsAlongTheVectorScaledToFullScale) {
  // Length is the vector's size over xyMax, capped at 1: (3, 4) of 10 gives 5 / 10 = 0.5, and 3000
  // of 2000 gives 1. A full scale of zero or less gives length 0 but keeps the angle, and a zero
  // vector points straight up.
  const struct {
    float x, y, xyMax, angle, length;
  } cases[] = {
      {0.f, 0.f, 2000.f, 90.f, 0.f},
      {0.f, -5.f, 2000.f, -90.f, 5.f / 2000.f},
      {-5.f, 0.f, 2000.f, 180.f, 5.f / 2000.f},
      {3.f, 4.f, 10.f, 53.1301f, 0.5f},
      {3000.f, 0.f, 2000.f, 0.f, 1.f},
      {-30.f, -40.f, 50.f, -126.8699f, 1.f},
      {3.f, 4.f, 0.f, 53.1301f, 0.f},
      {3.f, 4.f, -10.f, 53.1301f, 0.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ") of " << c.xyMax);
    TypeParam* m = this->Wiper();
    m->xyMax = c.xyMax;
    // A factor of 1 reaches the target in one frame, so easing plays no part here.
    m->xyDisplayFilterFactor = 1.f;
    m->SetX(c.x);
    m->SetY(c.y);
    this->Frames(1);
    EXPECT_NEAR(Wrap(this->Angle(m)), Wrap(c.angle), 1e-3f);
    EXPECT_TRUE(std::isfinite(this->Length(m)));
    EXPECT_NEAR(this->Length(m), c.length, 1e-6f);
    EXPECT_FLOAT_EQ(m->meterNeedleArm->LocalScale().y, 1.f);
  }
}

TYPED_TEST(WiperMeterXYZTest, ArmThicknessAndZeroDotFollowTheMeterSize) {
  // The figures fit an arm of 2.5 % of the shorter side but at least 4, and a dot of 2 % of each
  // side but at least 5. For 200 x 400 that is 5 for the arm, 8 for the dot's height, and 4 raised
  // to 5 for its width.
  const struct {
    Vec2 meter;  // width, height
    float arm, dotHeight, dotWidth;
  } cases[] = {
      {{200.f, 400.f}, 5.f, 8.f, 5.f},
      {{100.f, 100.f}, 4.f, 5.f, 5.f},
      {{2000.f, 800.f}, 20.f, 16.f, 40.f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.meter.x << "x" << c.meter.y);
    TypeParam* m = this->Wiper(c.meter);
    this->Frames(1);
    EXPECT_NEAR(this->Rt(m->meterNeedleArm.Get())->Height(), c.arm, 1e-4f);
    EXPECT_NEAR(this->Rt(m->zeroDot.Get())->Height(), c.dotHeight, 1e-4f);
    EXPECT_NEAR(this->Rt(m->zeroDot.Get())->Width(), c.dotWidth, 1e-4f);
  }
}

TYPED_TEST(WiperMeterXYZTest, XAndYShareOneEasingThatZDoesNotTouch) {
  TypeParam* slowZ = this->Wiper();
  TypeParam* fastZ = this->Wiper();
  slowZ->zDisplayFilterFactor = 0.1f;
  fastZ->zDisplayFilterFactor = 1.f;
  for (TypeParam* m : {slowZ, fastZ}) {
    m->xyDisplayFilterFactor = 0.5f;
    m->SetX(0.f);
    m->SetY(1000.f);
    m->SetZ(1000.f);
  }
  this->Frames(2);
  for (TypeParam* m : {slowZ, fastZ}) {
    // Half of the remaining way per frame: 0 to 500, then 500 to 750. Both meters agree although
    // their Z factors differ.
    EXPECT_FLOAT_EQ(m->drawY, 750.f);
    EXPECT_NEAR(this->Length(m), 750.f / 2000.f, 1e-6f);
  }
  // A tenth per frame: 100, then 100 + 0.1 * 900 = 190. The factor of 1 is at the target from the
  // first frame.
  EXPECT_FLOAT_EQ(slowZ->drawZ, 190.f);
  EXPECT_FLOAT_EQ(fastZ->drawZ, 1000.f);
}

}  // namespace
}  // namespace sky
