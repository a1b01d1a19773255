#include <gtest/gtest.h>

#include "followers/InstantMotion.h"
#include "platform/Object.h"
#include "support/MotionSensorFixture.h"

namespace sky {
namespace {

class InstantMotionTest : public test::MotionSensorFixture {};

TEST_F(InstantMotionTest, AtRestAwayFromTheOriginReadsZeroFromTheFirstFrame) {
  InstantMotion* m = Sensor({100.f, 0.f, 0.f}, Vec3(0.f));
  for (int frame = 1; frame <= 3; ++frame) {
    SCOPED_TRACE(frame);
    Frames(1, 0.02f);
    EXPECT_EQ(m->GetInstantVelocity(), Vec3(0.f));
    EXPECT_EQ(m->GetInstantAcceleration(), Vec3(0.f));
    EXPECT_EQ(m->GetInstantPosition(), Vec3(100.f, 0.f, 0.f));
  }
}

TEST_F(InstantMotionTest, ConstantStepAtFiftyFramesASecond) {
  InstantMotion* m = Sensor({100.f, 0.f, 0.f}, {5.f, 0.f, 0.f});
  for (int frame = 1; frame <= 10; ++frame) {
    SCOPED_TRACE(frame);
    Frames(1, 0.02f);
    if (frame >= 2) {
      EXPECT_NEAR(m->currentVelocity.x, 250.f, 1e-2f);
      EXPECT_FLOAT_EQ(m->currentVelocity.y, 0.f);
    }
    if (frame >= 3) {
      EXPECT_NEAR(glm::length(m->currentAcceleration), 0.f, 1.f);
    }
  }
}

TEST_F(InstantMotionTest, PausedGameHoldsTheReadingAndResumesOverOneFrame) {
  InstantMotion* m = Sensor(Vec3(0.f), {0.f, 0.f, 2.f});
  Frames(5, 0.02f);
  ASSERT_NEAR(m->currentVelocity.z, 100.f, 1e-2f);
  Time::SetTimeScale(0.f);
  m->GetObject()->GetComponent<test::Stepper>()->step = {0.f, 0.f, 6.f};  // keeps moving while paused
  Frames(5, 0.02f);
  EXPECT_NEAR(m->currentVelocity.z, 100.f, 1e-2f);
  EXPECT_NEAR(m->currentPosition.z, m->GetObject()->Position().z, 1e-3f);  // still sampled
  Time::SetTimeScale(1.f);
  Frames(1, 0.02f);
  EXPECT_NEAR(m->currentVelocity.z, 300.f, 1e-1f);  // the last frame's step only
}

}  // namespace
}  // namespace sky
