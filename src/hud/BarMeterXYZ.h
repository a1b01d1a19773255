#pragma once
#include "hud/DisplayXYZ.h"

namespace sky {

// Three bar pairs (negative and positive side) with their own full scale and easing, and a
// zero bar whose height follows the meter's.
class BarMeterXYZ : public DisplayXYZ {
  SKY_COMPONENT(BarMeterXYZ)
 public:
  static constexpr float ZEROBARHEIGHTRATIO = 0.02f;

  Ref<Image> meterXNeg, meterXPos;
  float xMax = 2000.f;                // full-scale magnitude of X, units fed in
  float xDisplayFilterFactor = 0.5f;  // share of the remaining difference shown per frame
  Ref<Image> meterYNeg, meterYPos;
  float yMax = 2000.f;
  float yDisplayFilterFactor = 0.5f;
  Ref<Image> meterZNeg, meterZPos;
  float zMax = 2000.f;
  float zDisplayFilterFactor = 0.5f;
  Ref<Image> zeroBar;
  float zeroBarMinSize = 1.f;  // lower bound on the meter height the zero bar is scaled from
  Ref<RectTransform> zeroBarRT;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

 protected:
  void SetXInidcator(float val) override;
  void SetYInidcator(float val) override;
  void SetZInidcator(float val) override;
};

}  // namespace sky
