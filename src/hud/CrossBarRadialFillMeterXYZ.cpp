#include "hud/CrossBarRadialFillMeterXYZ.h"

#include "platform/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"

namespace sky {

void CrossBarRadialFillMeterXYZ::Fields(FieldVisitor& v) {
  DisplayXYZ::Fields(v);
  v("meterXNeg", meterXNeg);
  v("meterXPos", meterXPos);
  v("xMax", xMax);
  v("xDisplayFilterFactor", xDisplayFilterFactor);
  v("meterYNeg", meterYNeg);
  v("meterYPos", meterYPos);
  v("yMax", yMax);
  v("yDisplayFilterFactor", yDisplayFilterFactor);
  v("meterZNeg", meterZNeg);
  v("meterZPos", meterZPos);
  v("zMax", zMax);
  v("zDisplayFilterFactor", zDisplayFilterFactor);
  v("zeroDot", zeroDot);
  v("zeroDotMinSize", zeroDotMinSize);
  v("zeroDotRT", zeroDotRT);
}

void CrossBarRadialFillMeterXYZ::Start() {
  FindMeterRect();
  SetXInidcator(0.f);
  SetYInidcator(0.f);
  SetZInidcator(0.f);
  if (zeroDot) zeroDotRT = zeroDot->GetObject()->GetComponent<RectTransform>();
}

void CrossBarRadialFillMeterXYZ::Update() {
  drawX = Ease(drawX, x, xDisplayFilterFactor);
  SetXInidcator(drawX);
  drawY = Ease(drawY, y, yDisplayFilterFactor);
  SetYInidcator(drawY);
  drawZ = Ease(drawZ, z, zDisplayFilterFactor);
  SetZInidcator(drawZ);
  RectTransform* meter = meterRT.Get();
  RectTransform* dot = zeroDotRT.Get();
  if (!meter || !dot) return;
  float height = 0.f, width = 0.f;
  MeterSize(*meter, height, width);
  ResizeZeroDot(*dot, height * ZERODOTHEIGHTRATIO, width * ZERODOTWIDTHRATIO, zeroDotMinSize);
}

void CrossBarRadialFillMeterXYZ::SetXInidcator(float val) {
  SetBarPair(meterXNeg.Get(), meterXPos.Get(), val, xMax, "xMax");
}
void CrossBarRadialFillMeterXYZ::SetYInidcator(float val) {
  SetBarPair(meterYNeg.Get(), meterYPos.Get(), val, yMax, "yMax");
}
void CrossBarRadialFillMeterXYZ::SetZInidcator(float val) {
  SetRadialPair(meterZNeg.Get(), meterZPos.Get(), val, zMax, "zMax");
}

}  // namespace sky
