#pragma once
#include <string_view>

#include "platform/Math.h"

namespace sky {

// The user interface's view of the input and screen backends: pointer 0 is the first touch
// while any finger is down, otherwise the mouse with its primary button.
class PointerInput {
 public:
  struct State {
    Vec2 position{0.f};  // pixels, origin bottom-left, y up
    bool held = false;   // pressed now
    bool down = false;   // went down this frame
    bool up = false;     // went up this frame (released or cancelled)
    bool canceled = false;
    bool isTouch = false;
  };

  static State Primary();
  static Vec2 ScreenSize();  // pixels
  static void SetVirtualButtonHeld(std::string_view name, bool held);

 private:
  PointerInput() = delete;
};

}  // namespace sky
