#include "gestures/PinchZoomTouchControl.h"

#include "platform/Input.h"
#include "platform/ui/EventSystem.h"

namespace sky {

void PinchZoomTouchControl::Fields(FieldVisitor& v) {
  v("scalePinch", scalePinch);
  v("paused", paused);
  v("DiagonalLengthIncreased", DiagonalLengthIncreased);
  v("DiagonalLengthDecreased", DiagonalLengthDecreased);
  v("DiagonalLengthChanged", DiagonalLengthChanged);
  v("touchFirstCurrentPosition", touchFirstCurrentPosition);
  v("touchSecondCurrentPosition", touchSecondCurrentPosition);
  v("touchFirstPreviousPosition", touchFirstPreviousPosition);
  v("touchSecondPreviousPosition", touchSecondPreviousPosition);
  v("currentTouchDiagonalLength", currentTouchDiagonalLength);
  v("previousTouchDiagonalLength", previousTouchDiagonalLength);
  v("changeInDiagonalLength", changeInDiagonalLength);
}

void PinchZoomTouchControl::Update() {
  if (paused || EventSystem::IsPointerOverGameObject()) return;
  if (Input::TouchCount() != 2) return;
  const Touch first = Input::GetTouch(0);
  const Touch second = Input::GetTouch(1);
  touchFirstCurrentPosition = first.position;
  touchSecondCurrentPosition = second.position;
  touchFirstPreviousPosition = touchFirstCurrentPosition - first.deltaPosition;
  touchSecondPreviousPosition = touchSecondCurrentPosition - second.deltaPosition;
  previousTouchDiagonalLength = glm::distance(touchFirstPreviousPosition, touchSecondPreviousPosition);
  currentTouchDiagonalLength = glm::distance(touchFirstCurrentPosition, touchSecondCurrentPosition);
  changeInDiagonalLength = (previousTouchDiagonalLength - currentTouchDiagonalLength) * scalePinch;
  if (changeInDiagonalLength > 0.f) {
    DiagonalLengthIncreased.Invoke(changeInDiagonalLength);
    DiagonalLengthChanged.Invoke(changeInDiagonalLength);
  } else if (changeInDiagonalLength < 0.f) {
    DiagonalLengthDecreased.Invoke(changeInDiagonalLength);
    DiagonalLengthChanged.Invoke(changeInDiagonalLength);
  }
}

Vec2 PinchZoomTouchControl::GetCurrentPosition(TouchIndex ti) const {
  return ti == TouchIndex::Second ? touchSecondCurrentPosition : touchFirstCurrentPosition;
}

Vec2 PinchZoomTouchControl::GetPreviousPosition(TouchIndex ti) const {
  return ti == TouchIndex::Second ? touchSecondPreviousPosition : touchFirstPreviousPosition;
}

}  // namespace sky
