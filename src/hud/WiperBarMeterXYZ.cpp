/*
 * Supplies the Z half of the wiper meter by handing both images and zMax to SetBarPair.
 */
#include "hud/WiperBarMeterXYZ.h"

#include "platform/ui/Image.h"

namespace sky {

void WiperBarMeterXYZ::ZPairFields(FieldVisitor& v) {
  v("meterZNeg", meterZNeg);
  v("meterZPos", meterZPos);
}

void WiperBarMeterXYZ::SetZInidcator(float val) { SetBarPair(meterZNeg.Get(), meterZPos.Get(), val, zMax, "zMax"); }

}  // namespace sky
