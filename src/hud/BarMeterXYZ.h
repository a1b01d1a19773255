#pragma once
#include "hud/BarPairMeterXYZ.h"

namespace sky {

// Three bar pairs (negative and positive side) with their own full scale and easing, and a
// zero bar whose height follows the meter's.
class BarMeterXYZ : public BarPairMeterXYZ {
  SKY_COMPONENT(BarMeterXYZ)
 public:
  static constexpr float ZEROBARHEIGHTRATIO = 0.02f;

  Ref<Image> meterZNeg, meterZPos;
  Ref<Image> zeroBar;
  float zeroBarMinSize = 1.f;  // lower bound on the meter height the zero bar is scaled from
  Ref<RectTransform> zeroBarRT;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void LateUpdate() override;

 protected:
  void ZPairFields(FieldVisitor& v) override;
  void SetZInidcator(float val) override;
};

}  // namespace sky
