#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace sky {

class Object;
class RectTransform;
class UniverseManager;

// The part of the view no panel or banner covers in play. The main camera centres the scene
// there (its lens shifted), and a framed body is sized to fit it: a phone held upright, whose
// panels and banner leave a band above the action buttons, sees the body in focus whole.
class PlayArea : public Component {
  SKY_COMPONENT(PlayArea)
 public:
  Ref<Object> shownWith;  // the controls: while they are hidden the whole view is free
  Ref<UniverseManager> universe;
  std::vector<Ref<RectTransform>> blockers;  // along the screen's edges; cut off in this order
  float fill = 0.8f;  // share of the free area's shorter side a framed body may span

  struct Box {
    float x0 = 0.f, y0 = 0.f, x1 = 0.f, y1 = 0.f;  // pixels from the bottom-left corner
    float Width() const { return x1 - x0; }
    float Height() const { return y1 - y0; }
  };
  // The free area of a screen with these blockers: each one that reaches into what is left cuts
  // off one side, the one that keeps the screen's middle and the squarest part.
  static Box Free(float width, float height, const std::vector<Box>& blocked);

  void Fields(FieldVisitor& v) override;
  void LateUpdate() override;

  const Box& Area() const { return area; }

 private:
  Box area;
  std::vector<Box> boxes;  // reused every frame
};

}  // namespace sky
