#pragma once
#include "platform/Component.h"
#include "platform/Hook.h"
#include "platform/Math.h"

namespace sky {

// Turns a two-finger pinch into one report a frame: the change of the distance between the
// fingers since the previous frame, (previous - current) * scalePinch, goes to
// DiagonalLengthIncreased or DiagonalLengthDecreased by its sign and then to
// DiagonalLengthChanged; no change reports nothing. Frames without exactly two touches, while
// paused, or while pointer 0 is over a widget change nothing, so the last values stay readable.
class PinchZoomTouchControl : public Component {
  SKY_COMPONENT(PinchZoomTouchControl)
 public:
  using SingleFloatEvent = Hook<float>;
  enum class TouchIndex { First = 0, Second = 1 };

  float scalePinch = -0.02f;  // per pixel; its sign decides which hook a spreading pinch fires
  bool paused = false;
  SingleFloatEvent DiagonalLengthIncreased, DiagonalLengthDecreased, DiagonalLengthChanged;

  Vec2 touchFirstCurrentPosition{0.f}, touchSecondCurrentPosition{0.f};    // pixels
  Vec2 touchFirstPreviousPosition{0.f}, touchSecondPreviousPosition{0.f};  // pixels, a frame ago
  float currentTouchDiagonalLength = 0.f;                                  // pixels
  float previousTouchDiagonalLength = 0.f;                                 // pixels
  float changeInDiagonalLength = 0.f;                                      // scaled change of the last pinch frame

  void Fields(FieldVisitor& v) override;
  void Update() override;

  void Pause() { paused = true; }
  void Resume() { paused = false; }
  bool IsPaused() const { return paused; }
  Vec2 GetCurrentPosition(TouchIndex ti) const;
  Vec2 GetPreviousPosition(TouchIndex ti) const;
  float GetCurrentDiagnalLength() const { return currentTouchDiagonalLength; }
  float GetPreviousDiagnalLength() const { return previousTouchDiagonalLength; }
  float GetDiagonalLengthChange() const { return changeInDiagonalLength; }
};

}  // namespace sky
