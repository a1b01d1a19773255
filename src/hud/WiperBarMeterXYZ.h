#pragma once
#include "hud/WiperMeterXYZ.h"

namespace sky {

// The wiper needle for X and Y, Z as a bar pair.
class WiperBarMeterXYZ : public WiperMeterXYZ {
  SKY_COMPONENT(WiperBarMeterXYZ)
 public:
  Ref<Image> meterZNeg, meterZPos;

 protected:
  void ZPairFields(FieldVisitor& v) override;
  void SetZInidcator(float val) override;
};

}  // namespace sky
