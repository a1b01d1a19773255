#include "hud/BarMeterXYZ.h"

#include <algorithm>

#include "platform/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace sky {

void BarMeterXYZ::Fields(FieldVisitor& v) {
  BarPairMeterXYZ::Fields(v);
  v("zeroBar", zeroBar);
  v("zeroBarMinSize", zeroBarMinSize);
  v("zeroBarRT", zeroBarRT);
}

void BarMeterXYZ::ZPairFields(FieldVisitor& v) {
  v("meterZNeg", meterZNeg);
  v("meterZPos", meterZPos);
}

void BarMeterXYZ::Start() {
  BarPairMeterXYZ::Start();
  if (zeroBar) zeroBarRT = zeroBar->GetObject()->GetComponent<RectTransform>();
}

void BarMeterXYZ::LateUpdate() {
  BarPairMeterXYZ::LateUpdate();
  RectTransform* meter = meterRT.Get();
  RectTransform* bar = zeroBarRT.Get();
  if (!meter || !bar) return;
  float height = 0.f, width = 0.f;
  MeterSize(*meter, height, width);
  // The bound applies to the meter's height before scaling, unlike the dot styles.
  bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, ZEROBARHEIGHTRATIO * std::max(zeroBarMinSize, height));
  bar->ForceUpdateRectTransforms();
}

void BarMeterXYZ::SetZInidcator(float val) { SetBarPair(meterZNeg.Get(), meterZPos.Get(), val, zMax, "zMax"); }

}  // namespace sky
