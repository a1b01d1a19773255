/*
 * Supplies the Z half of the wiper meter by handing both raw images and zMax to SetRadialPair.
 */
#include "hud/WiperRadialFillMeterXYZ.h"

#include "platform/ui/RawImage.h"

namespace sky {

void WiperRadialFillMeterXYZ::ZPairFields(FieldVisitor& v) {
  v("meterZNeg", meterZNeg);
  v("meterZPos", meterZPos);
}

void WiperRadialFillMeterXYZ::SetZInidcator(float val) {
  SetRadialPair(meterZNeg.Get(), meterZPos.Get(), val, zMax, "zMax");
}

}  // namespace sky
