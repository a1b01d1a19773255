#pragma once
#include <array>
#include <cstdint>

namespace sky {

// Holds a windowed frame loop to a frame rate. Where the driver really waits for the display's
// vertical blank the swap itself paces the loop and the pacer only watches; where it does not
// (software GL, virtual displays, drivers that ignore the swap interval) the pacer sleeps to the
// cap. Whether the wait is real is measured on the first frames, not taken from the driver's
// word, and watched afterwards. While the window is hidden frames come at a low rate.
class FramePacer {
 public:
  // Monotonic time and waits. The real one is `SystemTime`; tests drive a fake.
  class TimeSource {
   public:
    virtual ~TimeSource() = default;
    virtual double Now() = 0;                // seconds
    virtual void Sleep(double seconds) = 0;  // may oversleep by the system's timer slack
    virtual void Yield() = 0;                // gives the core away briefly
  };
  class SystemTime : public TimeSource {
   public:
    double Now() override;
    void Sleep(double seconds) override;
    void Yield() override;
  };

  enum class Mode {
    Uncapped,  // no cap: frames run as fast as they are made
    Probing,   // the driver claims vsync: the first frames show whether presents wait
    Vsync,     // presents wait for the display; the pacer adds nothing
    Sleep,     // the pacer sleeps to the cap
  };

  struct Settings {
    int capFps = 60;            // frames per second; 0 means uncapped
    bool vsyncClaimed = false;  // the driver accepted a swap interval
    int hiddenFps = 10;         // rate while nothing is drawn
  };

  static constexpr int kDefaultRefreshHz = 60;  // when the display does not say
  static constexpr int kMaxFps = 1000;
  // The cap to use: the one asked for, else the display's refresh rate, else 60.
  static int CapFor(int askedFps, int displayHz);
  // Vsync paces exactly the display's rate, so it is asked for only when that is the cap.
  static bool WantsVsync(int capFps, int displayHz);

  FramePacer(TimeSource& time, const Settings& settings);

  // Call once per frame right after the present (or where it would have been while `hidden`);
  // returns when the next frame is due.
  void EndFrame(bool hidden);

  Mode CurrentMode() const { return mode; }
  double FrameSeconds() const { return framePeriod; }

  // Intervals between shown frames since the start, for the developer log.
  struct Stats {
    std::int64_t frames = 0;
    double meanSeconds = 0.0, minSeconds = 0.0, maxSeconds = 0.0, deviationSeconds = 0.0;
  };
  Stats FrameStats() const;

 private:
  static constexpr int kWarmupFrames = 3;  // start-up frames (shader and atlas uploads) are not measured
  static constexpr int kProbeFrames = 9;
  static constexpr int kFastFramesToDistrust = 30;

  void Probe(double interval);
  void Record(double interval);
  void WaitUntil(double deadline);
  void WaitForSlot(double period);

  TimeSource& time;
  Settings settings;
  Mode mode = Mode::Uncapped;
  double framePeriod = 0.0;   // seconds of one frame at the cap; 0 when uncapped
  double lastEnd = -1.0;      // time of the previous shown frame's end; < 0: none to measure from
  double lastSlot = -1.0;     // the slot the last paced frame was released at
  double sleepSlack = 0.001;  // seconds woken before a deadline, learnt from how late sleeps end
  double oversleepAverage = 0.0;
  int warmupLeft = kWarmupFrames;
  int probeCount = 0;
  std::array<double, kProbeFrames> probe{};
  int fastFrames = 0;
  std::int64_t statFrames = 0;
  double statSum = 0.0, statSquares = 0.0, statMin = 0.0, statMax = 0.0;
};

}  // namespace sky
