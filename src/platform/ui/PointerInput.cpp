#include "platform/ui/PointerInput.h"

#if __has_include("platform/Input.h") && __has_include("platform/Screen.h")
#include "platform/Input.h"
#include "platform/Screen.h"
#define SKY_UI_HAS_INPUT 1
#endif

namespace sky {

PointerInput::State PointerInput::Primary() {
  State s;
#ifdef SKY_UI_HAS_INPUT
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
#endif
  return s;
}

Vec2 PointerInput::ScreenSize() {
#ifdef SKY_UI_HAS_INPUT
  return {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
#else
  return {1280.f, 720.f};
#endif
}

void PointerInput::SetVirtualButtonHeld(std::string_view name, bool held) {
#ifdef SKY_UI_HAS_INPUT
  Input::SetVirtualButtonHeld(name, held);
#else
  (void)name;
  (void)held;
#endif
}

}  // namespace sky
