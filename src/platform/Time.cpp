#include "platform/Time.h"

#include <algorithm>

namespace sky {

namespace {
struct State {
  float timeScale = 1.f;
  float afterHolds = 1.f;  // the scale to go back to while held
  int holds = 0;
  float deltaTime = 0.f;
  float unscaledDeltaTime = 0.f;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.f / 3.f;
  bool inFixedTimeStep = false;
  double gameTime = 0.0;
  double realTime = 0.0;
  std::uint64_t frameCount = 0;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

float Time::TimeScale() { return S().timeScale; }
void Time::SetTimeScale(float scale) {
  State& s = S();
  (s.holds > 0 ? s.afterHolds : s.timeScale) = scale > 0.f ? scale : 0.f;
}
void Time::Hold() {
  State& s = S();
  if (s.holds++ == 0) s.afterHolds = s.timeScale;
  s.timeScale = 0.f;
}
void Time::Release() {
  State& s = S();
  if (s.holds == 0) return;
  if (--s.holds == 0) s.timeScale = s.afterHolds;
}
float Time::ScaleAfterHolds() { return S().holds > 0 ? S().afterHolds : S().timeScale; }
float Time::DeltaTime() { return S().inFixedTimeStep ? S().fixedDeltaTime * S().timeScale : S().deltaTime; }
float Time::UnscaledDeltaTime() { return S().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return S().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) { S().fixedDeltaTime = std::max(1e-4f, seconds); }
bool Time::InFixedTimeStep() { return S().inFixedTimeStep; }
float Time::MaximumDeltaTime() { return S().maximumDeltaTime; }
double Time::GameTime() { return S().gameTime; }
double Time::RealtimeSinceStartup() { return S().realTime; }
std::uint64_t Time::FrameCount() { return S().frameCount; }

void Time::BeginFrame(float realSeconds) {
  State& s = S();
  float real = std::max(0.f, realSeconds);
  s.realTime += real;
  // Only game time is capped, so a stalled frame does not throw orbits and physics far ahead;
  // what counts real time (button polling, followers, the log) sees the frame as it was.
  s.unscaledDeltaTime = real;
  s.deltaTime = std::min(real, s.maximumDeltaTime) * s.timeScale;
  s.gameTime += s.deltaTime;
  ++s.frameCount;
}

void Time::SetInFixedTimeStep(bool inside) { S().inFixedTimeStep = inside; }
void Time::Reset() { S() = State{}; }

void Time::Restore(std::uint64_t frameCount, double gameTime, double realTime) {
  State& s = S();
  s.frameCount = frameCount;
  s.gameTime = std::max(0.0, gameTime);
  s.realTime = std::max(0.0, realTime);
}

}  // namespace sky
