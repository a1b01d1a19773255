#include <gtest/gtest.h>

#include "followers/InstantMotion.h"
#include "followers/MotionOffset.h"
#include "platform/Object.h"
#include "support/MotionSensorFixture.h"

namespace sky {
namespace {

class MotionOffsetTest : public test::MotionSensorFixture {};

TEST_F(MotionOffsetTest, TrailsAgainstTheMotion) {
  struct Case {
    Vec3 step;
    Vec3 expected;
  } cases[] = {
      {{0.1f, 0.f, 0.f}, {1.f - 2.f, 2.f, 3.f}},
      {{0.f, -3.f, 0.f}, {1.f, 2.f + 2.f, 3.f}},
      {Vec3(0.f), {1.f, 2.f, 3.f}},  // at rest: the fixed offset
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.step.x << "," << c.step.y);
    InstantMotion* m = Sensor({50.f, 0.f, 0.f}, c.step);
    Object* trailer = scene->CreateObject("Trailer", m->GetObject());
    auto* offset = m->GetObject()->AddComponent<MotionOffset>();
    offset->offsetingObject = trailer;
    offset->positionalOffset = {1.f, 2.f, 3.f};
    offset->motionOffset = 2.f;
    Frames(3, 0.02f);
    EXPECT_EQ(offset->instantMotion.Get(), m);
    const Vec3 p = trailer->LocalPosition();
    EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
    EXPECT_NEAR(p.z, c.expected.z, 1e-4f);
  }
}

TEST_F(MotionOffsetTest, WithoutSensorLeavesTheObjectAlone) {
  Object* o = scene->CreateObject("Bare");
  Object* trailer = scene->CreateObject("Trailer", o);
  trailer->SetLocalPosition({4.f, 0.f, 0.f});
  auto* offset = o->AddComponent<MotionOffset>();
  offset->offsetingObject = trailer;
  offset->positionalOffset = {1.f, 1.f, 1.f};
  Frames(2);
  EXPECT_EQ(trailer->LocalPosition(), Vec3(4.f, 0.f, 0.f));
}

}  // namespace
}  // namespace sky
