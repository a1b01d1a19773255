#include "platform/PolledButton.h"

#include "platform/Input.h"

namespace sky {

void PolledButton::Watch() {
  if (Input::GetButtonDown(name)) pressedSincePoll = true;
}

bool PolledButton::Poll() {
  // A remembered tap that has since pressed a widget (a dialog's button) was that widget's.
  const bool held = Input::GetButton(name) || (pressedSincePoll && !Input::ButtonPressConsumed(name));
  pressedSincePoll = false;
  return held;
}

}  // namespace sky
