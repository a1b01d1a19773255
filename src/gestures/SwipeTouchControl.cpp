#include "gestures/SwipeTouchControl.h"

#include <cmath>

#include "platform/Input.h"
#include "platform/Screen.h"
#include "platform/ui/EventSystem.h"

namespace sky {

void SwipeTouchControl::Fields(FieldVisitor& v) {
  v("motionDetectionThreshold", motionDetectionThreshold);
  v("swipeMotionVectorScale", swipeMotionVectorScale);
  v("discardFastSingleSwipe", discardFastSingleSwipe);
  v("discardLimitInFractionOfScreen", discardLimitInFractionOfScreen);
  v("paused", paused);
  v("Swipen", Swipen);
  v("screenWidth", screenWidth);
  v("screenHeight", screenHeight);
  v("isDragging", isDragging);
  v("startTouchPosition", startTouchPosition);
  v("currentTouchPosition", currentTouchPosition);
  v("swipeMotionVector", swipeMotionVector);
  v("rawSwipeMotionVector", rawSwipeMotionVector);
}

void SwipeTouchControl::Start() { ReadScreenSize(); }

void SwipeTouchControl::ReadScreenSize() {
  screenWidth = Screen::Width();
  screenHeight = Screen::Height();
}

void SwipeTouchControl::Update() {
  if (paused || EventSystem::IsPointerOverGameObject()) return;
  if (screenWidth != Screen::Width() || screenHeight != Screen::Height()) ReadScreenSize();
  MeasureMotion();
  SwipeDetection();
  UpdateSwipeChecking();
}

void SwipeTouchControl::MeasureMotion() {
  if (Input::GetMouseButtonDown(0)) {
    isDragging = true;
    startTouchPosition = Input::MousePosition();
  } else if (Input::GetMouseButtonUp(0)) {
    isDragging = false;
    ResetSwipeChecking();
  }
  const bool oneTouch = Input::TouchCount() == 1;
  if (oneTouch) {
    Touch t = Input::GetTouch(0);
    switch (t.phase) {
      case TouchPhase::Began:
        isDragging = true;
        startTouchPosition = t.position;
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        isDragging = false;
        ResetSwipeChecking();
        break;
      case TouchPhase::Moved: isDragging = true; break;
      case TouchPhase::Stationary:
        isDragging = false;  // resting: the position is kept for the next move
        break;
    }
  }
  swipeMotionVector = rawSwipeMotionVector = Vec2(0.f);
  if (!isDragging) return;
  if (oneTouch) {
    currentTouchPosition = Input::GetTouch(0).position;
  } else if (Input::GetMouseButton(0)) {
    currentTouchPosition = Input::MousePosition();
  } else {
    return;
  }
  rawSwipeMotionVector = currentTouchPosition - startTouchPosition;
  if (screenWidth == 0 || screenHeight == 0) return;
  swipeMotionVector = {rawSwipeMotionVector.x / static_cast<float>(screenWidth),
                       rawSwipeMotionVector.y / static_cast<float>(screenHeight)};
}

bool SwipeTouchControl::SwipeDetected() const {
  if (!(glm::length(rawSwipeMotionVector) > motionDetectionThreshold)) return false;
  return !discardFastSingleSwipe || !(glm::length(swipeMotionVector) > std::abs(discardLimitInFractionOfScreen));
}

void SwipeTouchControl::SwipeDetection() {
  // A scale set negative in the scene would turn every swipe round; the setter's rule holds for it too.
  if (SwipeDetected()) Swipen.Invoke(swipeMotionVector * std::abs(swipeMotionVectorScale));
}

void SwipeTouchControl::UpdateSwipeChecking() {
  startTouchPosition = currentTouchPosition;
  swipeMotionVector = rawSwipeMotionVector = Vec2(0.f);
}

void SwipeTouchControl::ResetSwipeChecking() {
  startTouchPosition = currentTouchPosition = swipeMotionVector = rawSwipeMotionVector = Vec2(0.f);
  isDragging = false;
}

void SwipeTouchControl::SetSwipeMotionVectorScale(float val) { swipeMotionVectorScale = std::abs(val); }
float SwipeTouchControl::GetSwipeMotionVectorScale() const { return std::abs(swipeMotionVectorScale); }

}  // namespace sky
