#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"

namespace sky {

class Image;
class RawImage;
class RectTransform;

// Base of the XYZ meters: three target values, the displayed values eased toward them once a
// frame (a factor per frame, not per second), and one drawing step per axis for each style.
class DisplayXYZ : public Component {
 public:
  float x = 0.f, y = 0.f, z = 0.f;              // targets, in the units fed in
  float drawX = 0.f, drawY = 0.f, drawZ = 0.f;  // displayed values
  Ref<RectTransform> meterRT;                   // own rect, found at the first frame

  void Fields(FieldVisitor& v) override;

  virtual void SetX(float val) { x = val; }
  virtual void SetY(float val) { y = val; }
  virtual void SetZ(float val) { z = val; }

  // displayed + (target - displayed) * factor, the factor held to 0 .. 1.
  static float Ease(float displayed, float target, float factor);
  // Height and width of a rect from its world corners (screen pixels on an overlay).
  static void MeterSize(RectTransform& rt, float& height, float& width);

 protected:
  virtual void SetXInidcator(float) {}
  virtual void SetYInidcator(float) {}
  virtual void SetZInidcator(float) {}

  // The base's share of the first frame.
  void FindMeterRect();
  // The first drawing: the own rect found, every axis drawn at zero.
  void DrawAtZero();
  // Each displayed value eased toward its target and drawn, X then Y then Z.
  void EaseAndDraw(float xFactor, float yFactor, float zFactor);
  // Negative image empty for v >= 0, else filled |v| / fullScale (at most 1); the other side
  // empty. The negative image first.
  void SetBarPair(Image* negative, Image* positive, float v, float fullScale, const char* axis);
  // The active image a centred box growing with |v| / fullScale, the other collapsed.
  void SetRadialPair(RawImage* negative, RawImage* positive, float v, float fullScale, const char* axis);
  // Height then width of a zero dot, each at least minSize; the sizes are already scaled.
  static void ResizeZeroDot(RectTransform& dot, float height, float width, float minSize);
  // Needle of the wiper styles: the pivot turned to the angle of (xval, yval), counter-clockwise
  // from +X on a flat overlay, the arm's X scale the vector's share of fullScale.
  void SetNeedle(RectTransform& arm, RectTransform& pivot, float xval, float yval, float fullScale);
  // Degrees of (xval, yval): atan2 off the Y axis, +90 or -90 on it.
  static float NeedleAngle(float xval, float yval);
  // Fraction of full scale shown for |v|; a full scale that is not positive shows nothing.
  float Fraction(float magnitude, float fullScale, const char* axis);

 private:
  bool reportedFullScale = false;  // one developer-log line per meter for an unusable full scale
};

}  // namespace sky
