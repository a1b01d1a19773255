#include "gestures/MouseWheelZoomControl.h"

#include <cmath>

#include "platform/Input.h"
#include "platform/ui/EventSystem.h"

namespace sky {

void MouseWheelZoomControl::Update() {
  if (paused) return;
  const float notches = Input::MouseScrollDelta().y;
  if (notches == 0.f || EventSystem::IsPointerOverGameObject()) return;
  const float step = notches * stepPerNotch;
  if (step != 0.f && std::isfinite(step)) WheelZoomed.Invoke(step);
}

}  // namespace sky
