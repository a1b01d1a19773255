#pragma once
#include "platform/Component.h"
#include "platform/Math.h"

namespace sky {

// Base of the widgets that draw: a colour (with alpha) and whether the pointer can hit them.
class Graphic : public Component {
 public:
  Vec4 color{1.f, 1.f, 1.f, 1.f};  // multiplies the picture; alpha is the opacity
  bool raycastTarget = true;       // counts for pointer hits and pointer-over-widget

  void Fields(FieldVisitor& v) override {
    v("color", color);
    v("raycastTarget", raycastTarget);
  }

  float Alpha() const { return color.w; }
  void SetAlpha(float a) { color.w = a; }

  // State colour of the button or slider this graphic shows, multiplied with `color` when
  // drawn; written by the event system, white when no widget tints it.
  Vec4 tint{1.f, 1.f, 1.f, 1.f};
};

}  // namespace sky
