#include "menus/SetSliderOrientation.h"

#include "platform/Object.h"
#include "platform/SceneOperations.h"

namespace sky {

SKY_OPERATIONS(SetSliderOrientation) {
  ops.Add("SetSliderToBottomUp", &SetSliderOrientation::SetSliderToBottomUp);
  ops.Add("SetSliderToTopDown", &SetSliderOrientation::SetSliderToTopDown);
  ops.Add("SetSliderToLeftRight", &SetSliderOrientation::SetSliderToLeftRight);
  ops.Add("SetSliderToRightLeft", &SetSliderOrientation::SetSliderToRightLeft);
}

void SetSliderOrientation::Awake() {
  if (!sld && GetObject()) sld = GetObject()->GetComponent<Slider>();
}

void SetSliderOrientation::Turn(Slider::Direction direction) {
  Slider* slider = sld.Get();
  if (!slider || !slider->GetObject()) return;
  Object* object = slider->GetObject();
  // Hidden while its parts turn, so no half-turned slider is ever drawn or pressed; a slider
  // that was hidden stays hidden.
  const bool wasActive = object->ActiveSelf();
  object->SetActive(false);
  slider->SetDirection(direction, true);
  object->SetActive(wasActive);
}

}  // namespace sky
