#pragma once
#include "hud/BarPairMeterXYZ.h"

namespace sky {

// X and Y as crossing bar pairs, Z as a pair of centred boxes that grow with |Z|, and a zero
// dot at the crossing.
class CrossBarRadialFillMeterXYZ : public BarPairMeterXYZ {
  SKY_COMPONENT(CrossBarRadialFillMeterXYZ)
 public:
  static constexpr float ZERODOTHEIGHTRATIO = 0.02f;
  static constexpr float ZERODOTWIDTHRATIO = 0.02f;

  Ref<RawImage> meterZNeg, meterZPos;  // placed by their anchors alone
  Ref<Image> zeroDot;
  float zeroDotMinSize = 10.f;  // smallest height and width of the zero dot
  Ref<RectTransform> zeroDotRT;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void LateUpdate() override;

 protected:
  void ZPairFields(FieldVisitor& v) override;
  void SetZInidcator(float val) override;
};

}  // namespace sky
