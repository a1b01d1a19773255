#pragma once
#include "hud/WiperMeterXYZ.h"

namespace sky {

// The wiper needle for X and Y, Z as a pair of centred boxes that grow with |Z|.
class WiperRadialFillMeterXYZ : public WiperMeterXYZ {
  SKY_COMPONENT(WiperRadialFillMeterXYZ)
 public:
  Ref<RawImage> meterZNeg, meterZPos;

 protected:
  void ZPairFields(FieldVisitor& v) override;
  void SetZInidcator(float val) override;
};

}  // namespace sky
