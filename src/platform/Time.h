#pragma once
#include <cstdint>

namespace sky {

// Global time, advanced by the frame driver. Game time follows the time scale; real time does not.
class Time {
 public:
  static float TimeScale();
  // Negative values are clamped to 0. While a dialog holds time, the value is kept for when the
  // last hold ends and time stays at 0: a picture or an ad that ends under the pause menu does
  // not set the game going behind it.
  static void SetTimeScale(float scale);
  // Holds game time at 0 until as many releases; a release with no hold does nothing.
  static void Hold();
  static void Release();
  // The time scale once every hold has ended.
  static float ScaleAfterHolds();

  static float DeltaTime();          // game seconds of this frame (physics step inside a step)
  static float UnscaledDeltaTime();  // real seconds of this frame, never capped
  static float FixedDeltaTime();     // seconds of one physics step
  static void SetFixedDeltaTime(float seconds);
  static bool InFixedTimeStep();
  static float MaximumDeltaTime();  // cap on a single frame's game time, seconds before scaling
  static double GameTime();         // game seconds since start-up
  static double RealtimeSinceStartup();
  static std::uint64_t FrameCount();

  // Frame driver side.
  static void BeginFrame(float realSeconds);
  static void SetInFixedTimeStep(bool inside);
  static void Reset();  // back to start-up values (tests)
  // The clocks of a scene dump's frame, so a session read back goes on from where it was.
  static void Restore(std::uint64_t frameCount, double gameTime, double realTime);

 private:
  Time() = delete;
};

}  // namespace sky
