/*
 * Draws X and Y as one needle and leaves Z to the derived class. Start draws zero and then looks
 * up the rects; each LateUpdate eases and draws the values, then fits the zero dot and the arm's
 * thickness to the meter's current size. Changes to X and to Y both end in SetXYIndicator, which
 * does nothing until the arm and pivot rects are known.
 */
#include "hud/WiperMeterXYZ.h"

#include <algorithm>

#include "platform/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace sky {

void WiperMeterXYZ::Fields(FieldVisitor& v) {
  DisplayXYZ::Fields(v);
  v("meterNeedleArm", meterNeedleArm);
  v("meterNeedlePivot", meterNeedlePivot);
  v("xyMax", xyMax);
  v("xyDisplayFilterFactor", xyDisplayFilterFactor);
  ZPairFields(v);
  v("zMax", zMax);
  v("zDisplayFilterFactor", zDisplayFilterFactor);
  v("zeroDot", zeroDot);
  v("zeroDotMinSize", zeroDotMinSize);
  v("needleArmMinWidth", needleArmMinWidth);
  v("zeroDotRT", zeroDotRT);
  v("needleArmRT", needleArmRT);
  v("needlePivotRT", needlePivotRT);
}

void WiperMeterXYZ::Start() {
  DrawAtZero();
  // Found after the first drawing, so the needle first shows on the next frame.
  if (zeroDot) zeroDotRT = zeroDot->GetObject()->GetComponent<RectTransform>();
  if (meterNeedleArm) needleArmRT = meterNeedleArm->GetComponent<RectTransform>();
  if (meterNeedlePivot) needlePivotRT = meterNeedlePivot->GetComponent<RectTransform>();
}

void WiperMeterXYZ::LateUpdate() {
  EaseAndDraw(xyDisplayFilterFactor, xyDisplayFilterFactor, zDisplayFilterFactor);
  RectTransform* meter = meterRT.Get();
  // Without the meter's rect only the sizing below is skipped; the easing call has already run.
  if (!meter) return;
  float height = 0.f, width = 0.f;
  MeterSize(*meter, height, width);
  if (RectTransform* dot = zeroDotRT.Get())
    ResizeZeroDot(*dot, height * ZERODOTHEIGHTRATIO, width * ZERODOTWIDTHRATIO, zeroDotMinSize);
  if (RectTransform* arm = needleArmRT.Get()) {
    // 2.5 % of the meter's smaller side, never thinner than the minimum.
    const float thickness = std::min(std::max(needleArmMinWidth, height * NEEDLEARMWIDTHRATIO),
                                     std::max(needleArmMinWidth, width * NEEDLEARMWIDTHRATIO));
    // A 400 by 300 meter gives 0.025 * 300 = 7.5. A 100 by 100 one gives 2.5, so the default
    // minimum of 4 applies.
    arm->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, thickness);
    arm->ForceUpdateRectTransforms();
  }
}

void WiperMeterXYZ::SetXYIndicator(float xval, float yval) {
  RectTransform* arm = needleArmRT.Get();
  RectTransform* pivot = needlePivotRT.Get();
  if (!arm || !pivot) return;
  SetNeedle(*arm, *pivot, xval, yval, xyMax);
}

}  // namespace sky
