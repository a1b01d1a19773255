#pragma once
#include "gestures/SwipeTouchControl.h"

namespace sky {

// A swipe control that also reports the dominant axis of each frame's motion on one of four
// hooks (right, left, up, down), keeping the sign: the negative hooks get negative values. A
// motion with equal components counts as vertical.
class OrthogonalSwipeTouchControl : public SwipeTouchControl {
  SKY_COMPONENT(OrthogonalSwipeTouchControl)
 public:
  using SingleFloatEvent = Hook<float>;

  float xScale = 1.f;  // multiplier of what the X hooks get; its size is used
  float yScale = 1.f;  // multiplier of what the Y hooks get; its size is used
  SingleFloatEvent PositiveXSwipen, NegativeXSwipen, PositiveYSwipen, NegativeYSwipen;

  void Fields(FieldVisitor& v) override;

  void SetXScale(float val);
  void SetYScale(float val);
  float GetXScale() const;
  float GetYScale() const;

  void SwipeDetection() override;
};

}  // namespace sky
