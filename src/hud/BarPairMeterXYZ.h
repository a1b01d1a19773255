#pragma once
#include "hud/DisplayXYZ.h"

namespace sky {

// Base of the styles that draw X and Y as bar pairs (negative and positive side), each axis with
// its own full scale and easing; each style draws Z and its zero mark its own way.
class BarPairMeterXYZ : public DisplayXYZ {
 public:
  Ref<Image> meterXNeg, meterXPos;
  float xMax = 2000.f;                // full-scale magnitude of X, units fed in
  float xDisplayFilterFactor = 0.5f;  // share of the remaining difference shown per frame
  Ref<Image> meterYNeg, meterYPos;
  float yMax = 2000.f;
  float yDisplayFilterFactor = 0.5f;
  float zMax = 2000.f;
  float zDisplayFilterFactor = 0.5f;

  // The style's zero-mark fields follow these.
  void Fields(FieldVisitor& v) override;
  // The first drawing; the style then finds its zero mark.
  void Start() override;
  // Eases and draws the three axes, after every Update has fed them this frame, whichever the
  // scene made first; the style then sizes its zero mark.
  void LateUpdate() override;

 protected:
  // The style's Z images, visited where they stand among the other fields.
  virtual void ZPairFields(FieldVisitor& v) = 0;

  void SetXInidcator(float val) override;
  void SetYInidcator(float val) override;
};

}  // namespace sky
