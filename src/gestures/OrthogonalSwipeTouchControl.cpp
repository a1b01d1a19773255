#include "gestures/OrthogonalSwipeTouchControl.h"

#include <cmath>

namespace sky {

void OrthogonalSwipeTouchControl::Fields(FieldVisitor& v) {
  SwipeTouchControl::Fields(v);
  v("xScale", xScale);
  v("yScale", yScale);
  v("PositiveXSwipen", PositiveXSwipen);
  v("NegativeXSwipen", NegativeXSwipen);
  v("PositiveYSwipen", PositiveYSwipen);
  v("NegativeYSwipen", NegativeYSwipen);
}

void OrthogonalSwipeTouchControl::SetXScale(float val) { xScale = std::abs(val); }
void OrthogonalSwipeTouchControl::SetYScale(float val) { yScale = std::abs(val); }
float OrthogonalSwipeTouchControl::GetXScale() const { return std::abs(xScale); }
float OrthogonalSwipeTouchControl::GetYScale() const { return std::abs(yScale); }

void OrthogonalSwipeTouchControl::SwipeDetection() {
  SwipeTouchControl::SwipeDetection();
  if (!SwipeDetected()) return;
  const float sx = swipeMotionVector.x;
  const float sy = swipeMotionVector.y;
  if (std::abs(sx) > std::abs(sy)) {
    (sx < 0.f ? NegativeXSwipen : PositiveXSwipen).Invoke(sx * GetXScale());
  } else {
    (sy < 0.f ? NegativeYSwipen : PositiveYSwipen).Invoke(sy * GetYScale());
  }
}

}  // namespace sky
