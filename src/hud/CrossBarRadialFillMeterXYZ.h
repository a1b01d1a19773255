#pragma once
#include "hud/DisplayXYZ.h"

namespace sky {

// X and Y as crossing bar pairs, Z as a pair of centred boxes that grow with |Z|, and a zero
// dot at the crossing.
class CrossBarRadialFillMeterXYZ : public DisplayXYZ {
  SKY_COMPONENT(CrossBarRadialFillMeterXYZ)
 public:
  static constexpr float ZERODOTHEIGHTRATIO = 0.02f;
  static constexpr float ZERODOTWIDTHRATIO = 0.02f;

  Ref<Image> meterXNeg, meterXPos;
  float xMax = 2000.f;                // full-scale magnitude of X, units fed in
  float xDisplayFilterFactor = 0.5f;  // share of the remaining difference shown per frame
  Ref<Image> meterYNeg, meterYPos;
  float yMax = 2000.f;
  float yDisplayFilterFactor = 0.5f;
  Ref<RawImage> meterZNeg, meterZPos;  // placed by their anchors alone
  float zMax = 2000.f;
  float zDisplayFilterFactor = 0.5f;
  Ref<Image> zeroDot;
  float zeroDotMinSize = 10.f;  // smallest height and width of the zero dot
  Ref<RectTransform> zeroDotRT;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 protected:
  void SetXInidcator(float val) override;
  void SetYInidcator(float val) override;
  void SetZInidcator(float val) override;
};

}  // namespace sky
