#include "platform/ui/PointerInput.h"

#include "platform/Input.h"
#include "platform/Screen.h"

namespace sky {

PointerInput::State PointerInput::Primary() {
  State s;
  if (Input::TouchCount() > 0) {
    Touch t = Input::GetTouch(0);
    s.isTouch = true;
    s.position = t.position;
    s.down = t.phase == TouchPhase::Began;
    s.up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    s.canceled = t.phase == TouchPhase::Canceled;
    s.held = !s.up;
    return s;
  }
  s.position = Input::MousePosition();
  s.held = Input::GetMouseButton(0);
  s.down = Input::GetMouseButtonDown(0);
  s.up = Input::GetMouseButtonUp(0);
  return s;
}

Vec2 PointerInput::ScreenSize() { return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}; }

void PointerInput::SetVirtualButtonHeld(std::string_view name, bool held) { Input::SetVirtualButtonHeld(name, held); }

}  // namespace sky
