/*
 * Feeds frame lengths to the static Time clock and checks how real seconds become game seconds.
 * Each frame is first limited to the maximum delta and then multiplied by the time scale, while
 * real time passes through uncapped. Holds force the scale to 0 and are counted, so time resumes
 * with the last release.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/Time.h"

namespace sky {
namespace {

// Time is static and outlives a test, so it is reset on both sides: no scale, hold or total leaks
// in or out.
class TimeTest : public ::testing::Test {
 protected:
  TimeTest() { Time::Reset(); }
  ~TimeTest() override { Time::Reset(); }
};

TEST_F(TimeTest, RealTimeIsTheFrameAsItWasAndOnlyGameTimeIsCapped) {
  struct Case {
    const char* name;
    float frame;  // real seconds
    float scale;
    float game;  // expected game seconds of the frame
  };
  const float cap = Time::MaximumDeltaTime();
  // The cap applies before the scale: 0.5 s at half speed gives cap * 0.5, whereas scaling first
  // would give the smaller of 0.25 and the cap.
  const std::vector<Case> cases = {
      {"a short frame", 0.02f, 1.f, 0.02f},
      {"a short frame in slow motion", 0.02f, 0.5f, 0.01f},
      {"a long frame", 0.5f, 1.f, cap},
      {"a long frame in slow motion", 0.5f, 0.5f, cap * 0.5f},
      {"a long frame while paused", 2.f, 0.f, 0.f},
      {"a stall of ten seconds", 10.f, 1.f, cap},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Time::Reset();
    Time::SetTimeScale(c.scale);
    Time::BeginFrame(c.frame);
    // A second equal frame tells the per-frame deltas, which stay at one frame, from the running
    // totals, which double: the ten-second stall gives 20 real seconds.
    Time::BeginFrame(c.frame);
    EXPECT_FLOAT_EQ(Time::UnscaledDeltaTime(), c.frame);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), c.game);
    EXPECT_DOUBLE_EQ(Time::RealtimeSinceStartup(), 2.0 * static_cast<double>(c.frame));
    EXPECT_NEAR(Time::GameTime(), 2.0 * static_cast<double>(c.game), 1e-6);
  }
}

TEST_F(TimeTest, ANegativeFrameCountsAsNone) {
  Time::BeginFrame(-1.f);
  EXPECT_EQ(Time::UnscaledDeltaTime(), 0.f);
  EXPECT_EQ(Time::DeltaTime(), 0.f);
  EXPECT_EQ(Time::RealtimeSinceStartup(), 0.0);
}

// Holds keep the scale at 0; what is set meanwhile is the scale once the last hold ends.
TEST_F(TimeTest, HoldsKeepTimeStoppedAndASetScaleWaitsForTheLastRelease) {
  Time::SetTimeScale(0.5f);
  Time::Release();  // no hold: nothing
  EXPECT_EQ(Time::TimeScale(), 0.5f);
  Time::Hold();
  Time::Hold();
  EXPECT_EQ(Time::TimeScale(), 0.f);
  Time::SetTimeScale(2.f);
  EXPECT_EQ(Time::TimeScale(), 0.f);
  EXPECT_EQ(Time::ScaleAfterHolds(), 2.f);
  Time::BeginFrame(0.1f);
  EXPECT_EQ(Time::DeltaTime(), 0.f);
  Time::Release();
  EXPECT_EQ(Time::TimeScale(), 0.f) << "one hold is left";
  Time::Release();
  EXPECT_EQ(Time::TimeScale(), 2.f);
  // A release beyond the last hold must leave the scale alone.
  Time::Release();
  EXPECT_EQ(Time::TimeScale(), 2.f);
  Time::Hold();
  Time::SetTimeScale(-1.f);
  Time::Release();
  EXPECT_EQ(Time::TimeScale(), 0.f) << "clamped as ever";
}

}  // namespace
}  // namespace sky
