#pragma once
#include "platform/Ref.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Rect.h"

namespace sky {

class Texture;

// A texture placed by its rect, showing the part `uvRect` of it (0..1 texture coordinates).
class RawImage : public Graphic {
  SKY_COMPONENT(RawImage)
 public:
  Ref<Texture> texture;  // none: a plain rectangle of `color`
  sky::Rect uvRect{0.f, 0.f, 1.f, 1.f};

  void Fields(FieldVisitor& v) override;
};

}  // namespace sky
