#include "hud/BarPairMeterXYZ.h"

#include "platform/ui/Image.h"

namespace sky {

void BarPairMeterXYZ::Fields(FieldVisitor& v) {
  DisplayXYZ::Fields(v);
  v("meterXNeg", meterXNeg);
  v("meterXPos", meterXPos);
  v("xMax", xMax);
  v("xDisplayFilterFactor", xDisplayFilterFactor);
  v("meterYNeg", meterYNeg);
  v("meterYPos", meterYPos);
  v("yMax", yMax);
  v("yDisplayFilterFactor", yDisplayFilterFactor);
  ZPairFields(v);
  v("zMax", zMax);
  v("zDisplayFilterFactor", zDisplayFilterFactor);
}

void BarPairMeterXYZ::Start() { DrawAtZero(); }

void BarPairMeterXYZ::LateUpdate() { EaseAndDraw(xDisplayFilterFactor, yDisplayFilterFactor, zDisplayFilterFactor); }

void BarPairMeterXYZ::SetXInidcator(float val) { SetBarPair(meterXNeg.Get(), meterXPos.Get(), val, xMax, "xMax"); }
void BarPairMeterXYZ::SetYInidcator(float val) { SetBarPair(meterYNeg.Get(), meterYPos.Get(), val, yMax, "yMax"); }

}  // namespace sky
