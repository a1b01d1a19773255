#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sky {

class RectTransform;

// Lays a modal ad's picture out in pixels: the largest rect of the picture's proportions inside
// a share of the screen, centred across it and at its top. The share leaves the right and the bottom of the screen
// free, where the controls' Fire button and the message log are, in portrait and landscape alike.
// It may sit on an object that stays shown (the ads' canvas) and lay out `frame`, so a hidden
// picture is already in place the frame it shows.
class AdFrameLayout : public Component {
  SKY_COMPONENT(AdFrameLayout)
 public:
  Ref<RectTransform> frame;            // laid out; empty: this object's own rect
  Vec2 areaMin{0.01f, 0.1f};           // fraction of the screen, lower-left of the free area
  Vec2 areaMax{0.54f, 0.77f};          // upper-right: room above for its buttons, under a top banner
  float landscapeAspect = 16.f / 9.f;  // width over height of the landscape pictures
  float portraitAspect = 9.f / 16.f;

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void LateUpdate() override;

  // The rect for that screen, as fractions of it (lower-left, upper-right).
  void Compute(int width, int height, Vec2& anchorMin, Vec2& anchorMax) const;

 private:
  void Apply();
  int laidOutWidth = 0;  // screen size of the last layout
  int laidOutHeight = 0;
};

}  // namespace sky
