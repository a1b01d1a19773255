#include "hud/WiperRadialFillMeterXYZ.h"

#include <algorithm>

#include "platform/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"

namespace sky {

void WiperRadialFillMeterXYZ::Fields(FieldVisitor& v) {
  DisplayXYZ::Fields(v);
  v("meterNeedleArm", meterNeedleArm);
  v("meterNeedlePivot", meterNeedlePivot);
  v("xyMax", xyMax);
  v("xyDisplayFilterFactor", xyDisplayFilterFactor);
  v("meterZNeg", meterZNeg);
  v("meterZPos", meterZPos);
  v("zMax", zMax);
  v("zDisplayFilterFactor", zDisplayFilterFactor);
  v("zeroDot", zeroDot);
  v("zeroDotMinSize", zeroDotMinSize);
  v("needleArmMinWidth", needleArmMinWidth);
  v("zeroDotRT", zeroDotRT);
  v("needleArmRT", needleArmRT);
  v("needlePivotRT", needlePivotRT);
}

void WiperRadialFillMeterXYZ::Start() {
  FindMeterRect();
  SetXInidcator(0.f);
  SetYInidcator(0.f);
  SetZInidcator(0.f);
  // Found after the first drawing, so the needle first shows on the next frame.
  if (zeroDot) zeroDotRT = zeroDot->GetObject()->GetComponent<RectTransform>();
  if (meterNeedleArm) needleArmRT = meterNeedleArm->GetComponent<RectTransform>();
  if (meterNeedlePivot) needlePivotRT = meterNeedlePivot->GetComponent<RectTransform>();
}

void WiperRadialFillMeterXYZ::Update() {
  drawX = Ease(drawX, x, xyDisplayFilterFactor);
  SetXInidcator(drawX);
  drawY = Ease(drawY, y, xyDisplayFilterFactor);
  SetYInidcator(drawY);
  drawZ = Ease(drawZ, z, zDisplayFilterFactor);
  SetZInidcator(drawZ);
  RectTransform* meter = meterRT.Get();
  if (!meter) return;
  float height = 0.f, width = 0.f;
  MeterSize(*meter, height, width);
  if (RectTransform* dot = zeroDotRT.Get())
    ResizeZeroDot(*dot, height * ZERODOTHEIGHTRATIO, width * ZERODOTWIDTHRATIO, zeroDotMinSize);
  if (RectTransform* arm = needleArmRT.Get()) {
    // 2.5 % of the meter's smaller side, never thinner than the minimum.
    const float thickness = std::min(std::max(needleArmMinWidth, height * NEEDLEARMWIDTHRATIO),
                                     std::max(needleArmMinWidth, width * NEEDLEARMWIDTHRATIO));
    arm->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, thickness);
    arm->ForceUpdateRectTransforms();
  }
}

void WiperRadialFillMeterXYZ::SetXYIndicator(float xval, float yval) {
  RectTransform* arm = needleArmRT.Get();
  RectTransform* pivot = needlePivotRT.Get();
  if (!arm || !pivot) return;
  SetNeedle(*arm, *pivot, xval, yval, xyMax);
}

void WiperRadialFillMeterXYZ::SetZInidcator(float val) {
  SetRadialPair(meterZNeg.Get(), meterZPos.Get(), val, zMax, "zMax");
}

}  // namespace sky
