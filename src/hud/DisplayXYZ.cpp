/*
 * Shared arithmetic and drawing steps for the XYZ meters. A derived style overrides the per-axis
 * Inidcator methods; DrawAtZero calls them once with 0, and EaseAndDraw moves the displayed values
 * toward the targets and passes them on. The bar, box and needle helpers get their share of full
 * scale from Fraction, so an unusable full scale reads as zero in each of them.
 */
#include "hud/DisplayXYZ.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/DevLog.h"
#include "platform/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"

namespace sky {

void DisplayXYZ::Fields(FieldVisitor& v) {
  v("x", x);
  v("y", y);
  v("z", z);
  v("drawX", drawX);
  v("drawY", drawY);
  v("drawZ", drawZ);
  v("meterRT", meterRT);
}

float DisplayXYZ::Ease(float displayed, float target, float factor) {
  // With displayed 10, target 20 and factor 0.25 the result is 12.5; a factor of 1 or more lands
  // on the target without overshooting.
  return displayed + (target - displayed) * std::clamp(factor, 0.f, 1.f);
}

void DisplayXYZ::MeterSize(RectTransform& rt, float& height, float& width) {
  Vec3 c[4];  // bottom-left, top-left, top-right, bottom-right
  rt.GetWorldCorners(c);
  height = std::abs(c[1].y - c[0].y);
  width = std::abs(c[1].x - c[2].x);
}

void DisplayXYZ::FindMeterRect() { meterRT = GetObject()->GetComponent<RectTransform>(); }

void DisplayXYZ::DrawAtZero() {
  FindMeterRect();
  SetXInidcator(0.f);
  SetYInidcator(0.f);
  SetZInidcator(0.f);
}

void DisplayXYZ::EaseAndDraw(float xFactor, float yFactor, float zFactor) {
  drawX = Ease(drawX, x, xFactor);
  SetXInidcator(drawX);
  drawY = Ease(drawY, y, yFactor);
  SetYInidcator(drawY);
  drawZ = Ease(drawZ, z, zFactor);
  SetZInidcator(drawZ);
}

float DisplayXYZ::Fraction(float magnitude, float fullScale, const char* axis) {
  if (fullScale > 0.f) return std::min(1.f, magnitude / fullScale);
  // The flag is shared by the axes, so just the first bad one of a meter is logged and later
  // frames do not flood the log.
  if (!reportedFullScale) {
    reportedFullScale = true;
    DevLog::Write("XYZ meter '" + GetObject()->name + "': full scale " + axis + " = " + std::to_string(fullScale) +
                  " is not positive; it shows no reading");
  }
  return 0.f;
}

void DisplayXYZ::SetBarPair(Image* negative, Image* positive, float v, float fullScale, const char* axis) {
  const float m = Fraction(std::abs(v), fullScale, axis);
  if (negative) negative->SetFillAmount(v >= 0.f ? 0.f : m);
  if (positive) positive->SetFillAmount(v >= 0.f ? m : 0.f);
}

void DisplayXYZ::SetRadialPair(RawImage* negative, RawImage* positive, float v, float fullScale, const char* axis) {
  const float m = Fraction(std::abs(v), fullScale, axis);
  auto place = [](RawImage* image, float size) {
    if (!image) return;
    auto* rt = image->GetObject()->GetComponent<RectTransform>();
    if (!rt) return;
    // Anchors spread evenly about the middle of the parent: size 0.5 gives 0.25 to 0.75, and size
    // 0 puts both at 0.5, which collapses the box.
    rt->SetAnchorMax(Vec2((1.f + size) * 0.5f));
    rt->SetAnchorMin(Vec2((1.f - size) * 0.5f));
  };
  place(negative, v < 0.f ? m : 0.f);
  place(positive, v >= 0.f ? m : 0.f);
}

void DisplayXYZ::ResizeZeroDot(RectTransform& dot, float height, float width, float minSize) {
  dot.SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, std::max(minSize, height));
  dot.SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, std::max(minSize, width));
  dot.ForceUpdateRectTransforms();
}

float DisplayXYZ::NeedleAngle(float xval, float yval) {
  // 57.29578 turns radians into degrees: (1, 1) gives 45 and (-1, 0) gives 180. A zero vector
  // falls to the line below and reads 90.
  if (xval != 0.f) return std::atan2(yval, xval) * 57.29578f;
  return yval >= 0.f ? 90.f : -90.f;
}

void DisplayXYZ::SetNeedle(RectTransform& arm, RectTransform& pivot, float xval, float yval, float fullScale) {
  const float r = std::sqrt(xval * xval + yval * yval);
  const float angle = NeedleAngle(xval, yval);
  arm.GetObject()->SetLocalScale({Fraction(r, fullScale, "xyMax"), 1.f, 1.f});
  arm.ForceUpdateRectTransforms();
  Object* p = pivot.GetObject();
  const Vec3 e = p->EulerAnglesWorld();
  p->SetLocalRotation(Euler(e.x, e.y, angle));
  pivot.ForceUpdateRectTransforms();
}

}  // namespace sky
