#include "platform/ui/Image.h"
#include "platform/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace sky {

void Image::Fields(FieldVisitor& v) {
  Graphic::Fields(v);
  v("sprite", sprite);
  v("type", type);
  v("fillMethod", fillMethod);
  v("fillOrigin", fillOrigin);
  v("fillClockwise", fillClockwise);
  v("preserveAspect", preserveAspect);
  v("fillAmount", fillAmount);
  SetFillAmount(fillAmount);
}

void Image::SetFillAmount(float amount) { fillAmount = std::isnan(amount) ? 0.f : std::clamp(amount, 0.f, 1.f); }

}  // namespace sky
