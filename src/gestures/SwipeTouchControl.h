#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/Hook.h"
#include "platform/Math.h"

namespace sky {

// Turns a one-finger drag, or a drag with the primary mouse button, into one report a frame:
// when the frame's motion is longer than the threshold (and, unless allowed, no longer than a
// plausible fraction of the screen) `Swipen` gets that motion as fractions of the screen size
// times the scale. Each frame measures from the previous frame's position. Nothing happens while
// pointer 0 is over a widget or holds a press that started on one.
//
// The screen size is read at the first frame and again whenever it changes (a resized window, a
// turned phone), so a swipe is always measured against the screen it is made on.
class SwipeTouchControl : public Component {
  SKY_COMPONENT(SwipeTouchControl)
 public:
  using SingleVector2Event = Hook<Vec2>;

  float motionDetectionThreshold = 1.f;          // pixels; a frame's motion must be longer than this
  float swipeMotionVectorScale = 1.f;            // multiplier of what Swipen gets; its size is used
  bool discardFastSingleSwipe = true;            // drop frames that move further than the limit below
  float discardLimitInFractionOfScreen = 0.05f;  // per frame; its absolute value is used
  bool paused = false;
  SingleVector2Event Swipen;

  std::int32_t screenWidth = 0, screenHeight = 0;  // pixels
  bool isDragging = false;
  Vec2 startTouchPosition{0.f};    // pixels, where this frame's motion starts
  Vec2 currentTouchPosition{0.f};  // pixels
  Vec2 swipeMotionVector{0.f};     // this frame's motion in fractions of the screen per axis
  Vec2 rawSwipeMotionVector{0.f};  // this frame's motion in pixels

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  void Pause() { paused = true; }
  void Resume() { paused = false; }
  bool IsPaused() const { return paused; }
  void SetSwipeMotionVectorScale(float val);
  float GetSwipeMotionVectorScale() const;

  virtual void SwipeDetection();
  virtual bool SwipeDetected() const;
  virtual void UpdateSwipeChecking();
  virtual void ResetSwipeChecking();

 protected:
  void MeasureMotion();
  void ReadScreenSize();
};

}  // namespace sky
