#include "hud/BarMeterXYZ.h"

#include <algorithm>

#include "platform/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace sky {

void BarMeterXYZ::Fields(FieldVisitor& v) {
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
  v("zeroBar", zeroBar);
  v("zeroBarMinSize", zeroBarMinSize);
  v("zeroBarRT", zeroBarRT);
}

void BarMeterXYZ::Start() {
  FindMeterRect();
  SetXInidcator(0.f);
  SetYInidcator(0.f);
  SetZInidcator(0.f);
  if (zeroBar) zeroBarRT = zeroBar->GetObject()->GetComponent<RectTransform>();
}

void BarMeterXYZ::Update() {
  drawX = Ease(drawX, x, xDisplayFilterFactor);
  SetXInidcator(drawX);
  drawY = Ease(drawY, y, yDisplayFilterFactor);
  SetYInidcator(drawY);
  drawZ = Ease(drawZ, z, zDisplayFilterFactor);
  SetZInidcator(drawZ);
  RectTransform* meter = meterRT.Get();
  RectTransform* bar = zeroBarRT.Get();
  if (!meter || !bar) return;
  float height = 0.f, width = 0.f;
  MeterSize(*meter, height, width);
  // The bound applies to the meter's height before scaling, unlike the dot styles.
  bar->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, ZEROBARHEIGHTRATIO * std::max(zeroBarMinSize, height));
  bar->ForceUpdateRectTransforms();
}

void BarMeterXYZ::SetXInidcator(float val) { SetBarPair(meterXNeg.Get(), meterXPos.Get(), val, xMax, "xMax"); }
void BarMeterXYZ::SetYInidcator(float val) { SetBarPair(meterYNeg.Get(), meterYPos.Get(), val, yMax, "yMax"); }
void BarMeterXYZ::SetZInidcator(float val) { SetBarPair(meterZNeg.Get(), meterZPos.Get(), val, zMax, "zMax"); }

}  // namespace sky
