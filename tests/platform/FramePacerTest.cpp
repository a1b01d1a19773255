#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "platform/DevLog.h"
#include "platform/FramePacer.h"

namespace sky {
namespace {

// Time that moves only when the loop works, sleeps or yields. Every sleep ends late by
// `oversleep`, as real timers do.
struct FakeTime : FramePacer::TimeSource {
  double now = 1000.0;
  double oversleep = 0.0003;
  double yieldCost = 0.00002;
  int sleeps = 0, yields = 0;
  double yielded = 0.0;
  double Now() override { return now; }
  void Sleep(double seconds) override {
    ++sleeps;
    now += seconds + oversleep;
  }
  void Yield() override {
    ++yields;
    now += yieldCost;
    yielded += yieldCost;
  }
};

// A frame loop: work, then a present that waits for the next vertical blank when the display
// really syncs, then the pacer. Records when each frame starts.
class PacedLoop : public ::testing::Test {
 protected:
  void Make(int capFps, bool vsyncClaimed) {
    FramePacer::Settings s;
    s.capFps = capFps;
    s.vsyncClaimed = vsyncClaimed;
    pacer.emplace(time, s);
  }
  void Run(int frames, double workSeconds, bool presentWaits, bool hidden = false) {
    for (int i = 0; i < frames; ++i) {
      starts.push_back(time.now);
      time.now += workSeconds;
      if (presentWaits && !hidden) time.now = (std::floor(time.now * kDisplayHz + 1e-9) + 1.0) / kDisplayHz;
      pacer->EndFrame(hidden);
    }
  }
  // Frame-start intervals of the last `count` frames run.
  std::vector<double> LastIntervals(std::size_t count) const {
    std::vector<double> out;
    for (std::size_t i = starts.size() - count; i < starts.size(); ++i) out.push_back(starts[i] - starts[i - 1]);
    return out;
  }
  void ExpectIntervals(std::size_t count, double seconds, double tolerance) const {
    for (double d : LastIntervals(count)) EXPECT_NEAR(d, seconds, tolerance);
  }

  static constexpr double kDisplayHz = 60.0;
  FakeTime time;
  std::optional<FramePacer> pacer;
  std::vector<double> starts;
};

TEST_F(PacedLoop, SleepsToTheCapWithEvenFrameTimes) {
  struct Case {
    int cap;
    double work;       // seconds per frame
    double oversleep;  // how late the timer wakes
  };
  const Case cases[] = {
      {60, 0.004, 0.0003}, {30, 0.004, 0.0003}, {144, 0.002, 0.0001}, {60, 0.015, 0.0003}, {60, 0.004, 0.002}};
  for (const Case& c : cases) {
    SCOPED_TRACE("cap " + std::to_string(c.cap) + ", work " + std::to_string(c.work) + ", oversleep " +
                 std::to_string(c.oversleep));
    time = FakeTime{};
    time.oversleep = c.oversleep;
    starts.clear();
    Make(c.cap, false);
    Run(20, c.work, false);  // the wake-up margin settles
    time.yielded = 0.0;
    Run(100, c.work, false);
    EXPECT_EQ(pacer->CurrentMode(), FramePacer::Mode::Sleep);
    ExpectIntervals(100, 1.0 / c.cap, 0.0001);
    // The wait is spent asleep but for a short spin at its end.
    EXPECT_LT(time.yielded / 100, 0.001);
  }
}

TEST_F(PacedLoop, AHitchIsNotFollowedByABurstOfFrames) {
  Make(60, false);
  Run(10, 0.004, false);
  Run(1, 0.080, false);  // five frames' worth late
  Run(30, 0.004, false);
  ExpectIntervals(29, 1.0 / 60.0, 0.0001);
}

TEST_F(PacedLoop, LeavesPacingToVsyncOnlyWhenPresentsReallyWait) {
  struct Case {
    const char* what;
    bool claimed;  // the driver says it syncs
    bool waits;    // its presents really wait for the display
    double work;   // seconds per frame
    FramePacer::Mode mode;
    double interval;  // seconds between frames after the first ones
  };
  const Case cases[] = {
      {"honoured", true, true, 0.003, FramePacer::Mode::Vsync, 1.0 / 60.0},
      {"honoured, slow frames", true, true, 0.025, FramePacer::Mode::Vsync, 2.0 / 60.0},
      {"claimed but ignored", true, false, 0.003, FramePacer::Mode::Sleep, 1.0 / 60.0},
      {"refused", false, false, 0.003, FramePacer::Mode::Sleep, 1.0 / 60.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    time = FakeTime{};
    starts.clear();
    Make(60, c.claimed);
    Run(15, c.work, c.waits);  // the first frames decide
    EXPECT_EQ(pacer->CurrentMode(), c.mode);
    const int sleepsBefore = time.sleeps;
    Run(60, c.work, c.waits);
    ExpectIntervals(59, c.interval, 0.0001);
    if (c.mode == FramePacer::Mode::Vsync) {
      EXPECT_EQ(time.sleeps, sleepsBefore) << "the swap already paces";
    }
  }
}

TEST_F(PacedLoop, FallsBackToSleepingWhenPresentsStopWaiting) {
  DevLog::Clear();
  Make(60, true);
  Run(60, 0.003, true);
  ASSERT_EQ(pacer->CurrentMode(), FramePacer::Mode::Vsync);
  Run(60, 0.003, false);  // e.g. the window moved to a display whose driver does not sync
  EXPECT_EQ(pacer->CurrentMode(), FramePacer::Mode::Sleep);
  ExpectIntervals(20, 1.0 / 60.0, 0.0001);
  EXPECT_TRUE(DevLog::Contains("Frame pacing: presents stopped waiting"));
}

TEST_F(PacedLoop, HiddenWindowRunsAtALowRateAndComesBack) {
  struct Case {
    const char* what;
    int cap;
    bool vsync;  // claimed and honoured
    double hiddenInterval;
    double shownInterval;  // 0: unpaced
  };
  const Case cases[] = {
      {"sleeping to the cap", 60, false, 0.1, 1.0 / 60.0},
      {"vsync", 60, true, 0.1, 1.0 / 60.0},
      {"uncapped", 0, false, 0.1, 0.0},
      {"cap below the hidden rate", 4, false, 0.25, 0.25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    time = FakeTime{};
    starts.clear();
    Make(c.cap, c.vsync);
    Run(30, 0.003, c.vsync);
    Run(20, 0.001, c.vsync, true);
    ExpectIntervals(19, c.hiddenInterval, 0.0001);
    Run(30, 0.003, c.vsync);
    if (c.shownInterval > 0.0) {
      ExpectIntervals(28, c.shownInterval, 0.0001);
    } else {
      ExpectIntervals(28, 0.003, 1e-9);  // work only: nothing waits
    }
  }
}

TEST_F(PacedLoop, UncappedNeverWaits) {
  Make(0, false);
  Run(50, 0.002, false);
  EXPECT_EQ(pacer->CurrentMode(), FramePacer::Mode::Uncapped);
  EXPECT_EQ(time.sleeps + time.yields, 0);
  EXPECT_EQ(pacer->FrameStats().frames, 49);
}

TEST(FramePacerTest, CapAndVsyncFollowTheDisplay) {
  struct Case {
    int asked;      // --fps, -1 when not given
    int displayHz;  // 0 when the display does not say
    int cap;
    bool vsync;
  };
  const Case cases[] = {
      {-1, 0, 60, true}, {-1, 75, 75, true},    {-1, 144, 144, true}, {30, 60, 30, false},
      {0, 60, 0, false}, {120, 60, 120, false}, {60, 0, 60, true},    {5000, 60, FramePacer::kMaxFps, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("asked " + std::to_string(c.asked) + ", display " + std::to_string(c.displayHz));
    int cap = FramePacer::CapFor(c.asked, c.displayHz);
    EXPECT_EQ(cap, c.cap);
    EXPECT_EQ(FramePacer::WantsVsync(cap, c.displayHz), c.vsync);
  }
}

}  // namespace
}  // namespace sky
