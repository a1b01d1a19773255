#pragma once
#include "hud/DisplayXYZ.h"

namespace sky {

class Object;

// Base of the wiper styles: X and Y together as one needle about a pivot (direction and length
// of the vector) and a zero dot on the pivot; each style draws Z its own way.
class WiperMeterXYZ : public DisplayXYZ {
 public:
  static constexpr float NEEDLEARMWIDTHRATIO = 0.025f;
  static constexpr float ZERODOTHEIGHTRATIO = 0.02f;
  static constexpr float ZERODOTWIDTHRATIO = 0.02f;

  Ref<Object> meterNeedleArm;          // laid out along the pivot's local +X; its X scale is the length
  Ref<Object> meterNeedlePivot;        // turned about the screen normal
  float xyMax = 2000.f;                // full-scale magnitude of the (X, Y) vector, units fed in
  float xyDisplayFilterFactor = 0.5f;  // easing shared by X and Y, per frame
  float zMax = 2000.f;
  float zDisplayFilterFactor = 0.5f;
  Ref<Image> zeroDot;
  float zeroDotMinSize = 5.f;     // smallest height and width of the zero dot
  float needleArmMinWidth = 4.f;  // thinnest needle arm
  Ref<RectTransform> zeroDotRT;
  Ref<RectTransform> needleArmRT;
  Ref<RectTransform> needlePivotRT;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void LateUpdate() override;

 protected:
  // The style's Z images, visited where they stand among the other fields.
  virtual void ZPairFields(FieldVisitor& v) = 0;

  // X and Y each redraw the needle with the other's displayed value.
  void SetXInidcator(float val) override { SetXYIndicator(val, drawY); }
  void SetYInidcator(float val) override { SetXYIndicator(drawX, val); }

 private:
  void SetXYIndicator(float xval, float yval);
};

}  // namespace sky
