#include "platform/PolledButton.h"

#include "platform/Input.h"

namespace sky {

void PolledButton::Watch() {
  if (Input::GetButtonDown(name)) pressedSincePoll = true;
}

bool PolledButton::Poll() {
  const bool held = Input::GetButton(name) || pressedSincePoll;
  pressedSincePoll = false;
  return held;
}

}  // namespace sky
