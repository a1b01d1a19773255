#pragma once
#include "platform/Ref.h"
#include "platform/ui/Graphic.h"

namespace sky {

class Texture;

// A picture stretched over its rect, or a part of it when filled.
class Image : public Graphic {
  SKY_COMPONENT(Image)
 public:
  enum class Type { Simple, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  // Origins: Horizontal: Left, Right; Vertical: Bottom, Top; Radial360: Bottom, Right, Top, Left.
  enum class OriginHorizontal { Left = 0, Right = 1 };
  enum class OriginVertical { Bottom = 0, Top = 1 };
  enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

  Ref<Texture> sprite;  // none: a plain rectangle of `color`
  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;

  void Fields(FieldVisitor& v) override;

  // Fraction shown when filled, 0 .. 1; out-of-range values are clamped, NaN reads as 0.
  float FillAmount() const { return fillAmount; }
  void SetFillAmount(float amount);

 private:
  float fillAmount = 1.f;
};

}  // namespace sky
