#pragma once
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/ui/Slider.h"

namespace sky {

// Operations the scene binds to turn a slider, its parts turned with it.
class SetSliderOrientation : public Component {
  SKY_COMPONENT(SetSliderOrientation)
 public:
  Ref<Slider> sld;  // empty at creation: the slider on the same object

  void Fields(FieldVisitor& v) override { v("sld", sld); }
  void Awake() override;

  void SetSliderToBottomUp() { Turn(Slider::Direction::BottomToTop); }
  void SetSliderToTopDown() { Turn(Slider::Direction::TopToBottom); }
  void SetSliderToLeftRight() { Turn(Slider::Direction::LeftToRight); }
  void SetSliderToRightLeft() { Turn(Slider::Direction::RightToLeft); }

 private:
  void Turn(Slider::Direction direction);
};

}  // namespace sky
