#include "platform/FramePacer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>

#include "platform/DevLog.h"

namespace sky {

namespace {
// A frame this much shorter than the display period cannot have waited for a vertical blank.
constexpr double kVsyncShare = 0.75;
constexpr double kMinSlack = 0.0005;  // seconds
constexpr double kMaxSlack = 0.004;
}  // namespace

double FramePacer::SystemTime::Now() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void FramePacer::SystemTime::Sleep(double seconds) {
  std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

void FramePacer::SystemTime::Yield() { std::this_thread::yield(); }

int FramePacer::CapFor(int askedFps, int displayHz) {
  if (askedFps >= 0) return std::min(askedFps, kMaxFps);
  return displayHz > 0 ? std::min(displayHz, kMaxFps) : kDefaultRefreshHz;
}

bool FramePacer::WantsVsync(int capFps, int displayHz) {
  return capFps > 0 && capFps == (displayHz > 0 ? displayHz : kDefaultRefreshHz);
}

FramePacer::FramePacer(TimeSource& t, const Settings& s) : time(t), settings(s) {
  settings.capFps = std::clamp(settings.capFps, 0, kMaxFps);
  settings.hiddenFps = std::clamp(settings.hiddenFps, 1, kMaxFps);
  if (settings.capFps == 0) {
    mode = Mode::Uncapped;
  } else {
    framePeriod = 1.0 / settings.capFps;
    mode = settings.vsyncClaimed ? Mode::Probing : Mode::Sleep;
  }
}

void FramePacer::EndFrame(bool hidden) {
  const double entry = time.Now();
  if (hidden) {
    // Nothing is presented, so no swap waits: the pacer holds the low rate in every mode.
    const int fps = settings.capFps > 0 ? std::min(settings.capFps, settings.hiddenFps) : settings.hiddenFps;
    WaitForSlot(1.0 / fps);
    lastEnd = -1.0;  // the first frame shown again is not a measure of anything
    fastFrames = 0;
    return;
  }
  const double made = lastEnd >= 0.0 ? entry - lastEnd : -1.0;  // work plus the swap's own wait
  switch (mode) {
    case Mode::Uncapped: break;
    case Mode::Probing:
      if (made >= 0.0) Probe(made);
      break;
    case Mode::Vsync:
      // A swap that says it waits but keeps coming back early does not wait.
      fastFrames = made >= 0.0 && made < kVsyncShare * framePeriod ? fastFrames + 1 : 0;
      if (fastFrames >= kFastFramesToDistrust) {
        mode = Mode::Sleep;
        DevLog::Write("Frame pacing: presents stopped waiting for the display; sleeping to " +
                      std::to_string(settings.capFps) + " fps");
      }
      break;
    case Mode::Sleep: WaitForSlot(framePeriod); break;
  }
  const double end = time.Now();
  if (mode != Mode::Sleep) lastSlot = end;  // a later switch to sleeping starts from here
  if (lastEnd >= 0.0) Record(end - lastEnd);
  lastEnd = end;
}

void FramePacer::Probe(double interval) {
  if (warmupLeft > 0) {
    --warmupLeft;
    return;
  }
  probe[static_cast<std::size_t>(probeCount++)] = interval;
  if (probeCount < kProbeFrames) return;
  std::array<double, kProbeFrames> sorted = probe;
  std::nth_element(sorted.begin(), sorted.begin() + kProbeFrames / 2, sorted.end());
  const double median = sorted[kProbeFrames / 2];
  if (median >= kVsyncShare * framePeriod) {
    mode = Mode::Vsync;
    DevLog::Write("Frame pacing: presents wait for the display (vsync)");
  } else {
    mode = Mode::Sleep;
    DevLog::Write("Frame pacing: the driver does not wait for the display; sleeping to " +
                  std::to_string(settings.capFps) + " fps");
  }
}

void FramePacer::Record(double interval) {
  if (statFrames == 0) {
    statMin = statMax = interval;
  } else {
    statMin = std::min(statMin, interval);
    statMax = std::max(statMax, interval);
  }
  ++statFrames;
  statSum += interval;
  statSquares += interval * interval;
}

FramePacer::Stats FramePacer::FrameStats() const {
  Stats s;
  s.frames = statFrames;
  if (statFrames == 0) return s;
  const double n = static_cast<double>(statFrames);
  s.meanSeconds = statSum / n;
  s.minSeconds = statMin;
  s.maxSeconds = statMax;
  s.deviationSeconds = std::sqrt(std::max(0.0, statSquares / n - s.meanSeconds * s.meanSeconds));
  return s;
}

void FramePacer::WaitForSlot(double period) {
  const double now = time.Now();
  if (lastSlot < 0.0) lastSlot = now;
  const double deadline = lastSlot + period;
  if (now >= deadline) {
    // Slightly late: the next slot stays on the grid, so the rate holds on average. Far behind:
    // start a new grid instead of rushing frames out to catch up.
    lastSlot = now - deadline > period ? now : deadline;
    return;
  }
  WaitUntil(deadline);
  lastSlot = deadline;
}

void FramePacer::WaitUntil(double deadline) {
  // Sleep through most of the wait, then yield for the last stretch: a sleep alone ends late by
  // the timer's slack, which would make frame times uneven.
  for (double left = deadline - time.Now(); left > 0.0; left = deadline - time.Now()) {
    if (left <= sleepSlack) {
      time.Yield();
      continue;
    }
    const double asked = left - sleepSlack;
    const double before = time.Now();
    time.Sleep(asked);
    const double over = std::max(0.0, time.Now() - before - asked);
    oversleepAverage += (over - oversleepAverage) * 0.1;
    sleepSlack = std::clamp(oversleepAverage + 0.0003, kMinSlack, kMaxSlack);
  }
}

}  // namespace sky
