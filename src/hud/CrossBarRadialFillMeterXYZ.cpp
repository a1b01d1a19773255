/*
 * Adds to the bar-pair meter a Z reading drawn by SetRadialPair as centred boxes, and a zero dot
 * whose size is worked out again in each LateUpdate from the meter's current size.
 */
#include "hud/CrossBarRadialFillMeterXYZ.h"

#include "platform/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"

namespace sky {

void CrossBarRadialFillMeterXYZ::Fields(FieldVisitor& v) {
  BarPairMeterXYZ::Fields(v);
  v("zeroDot", zeroDot);
  v("zeroDotMinSize", zeroDotMinSize);
  v("zeroDotRT", zeroDotRT);
}

void CrossBarRadialFillMeterXYZ::ZPairFields(FieldVisitor& v) {
  v("meterZNeg", meterZNeg);
  v("meterZPos", meterZPos);
}

void CrossBarRadialFillMeterXYZ::Start() {
  BarPairMeterXYZ::Start();
  if (zeroDot) zeroDotRT = zeroDot->GetObject()->GetComponent<RectTransform>();
}

void CrossBarRadialFillMeterXYZ::LateUpdate() {
  BarPairMeterXYZ::LateUpdate();
  RectTransform* meter = meterRT.Get();
  RectTransform* dot = zeroDotRT.Get();
  if (!meter || !dot) return;
  float height = 0.f, width = 0.f;
  MeterSize(*meter, height, width);
  // Two percent of each side, but no less than zeroDotMinSize: a meter 1000 high and 300 wide
  // gives 20 and 6, and with a minimum of 10 the 6 is raised to 10.
  ResizeZeroDot(*dot, height * ZERODOTHEIGHTRATIO, width * ZERODOTWIDTHRATIO, zeroDotMinSize);
}

void CrossBarRadialFillMeterXYZ::SetZInidcator(float val) {
  SetRadialPair(meterZNeg.Get(), meterZPos.Get(), val, zMax, "zMax");
}

}  // namespace sky
