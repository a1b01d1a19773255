#pragma once
#include <string_view>

#include "platform/InputState.h"
#include "platform/KeyCode.h"

namespace sky {

// The game's input, read from the current InputState (a process-wide one unless a test swaps it).
// Virtual buttons: "Fire1", "Cancel", "ScreenShot" (see InputSettings).
class Input {
 public:
  static bool GetButton(std::string_view name);
  static bool GetButtonDown(std::string_view name);
  static bool GetButtonUp(std::string_view name);
  static bool GetKey(KeyCode key);
  static bool GetKey(std::string_view keyName);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 MousePosition();     // pixels, origin bottom-left, y up
  static Vec2 MouseScrollDelta();  // wheel notches this frame, y away from the player positive
  static int TouchCount();
  static Touch GetTouch(int index);  // a default Touch when out of range
  static ::sky::DeviceOrientation DeviceOrientation();
  // On-screen buttons hold virtual buttons down through this.
  static void SetVirtualButtonHeld(std::string_view name, bool held);
  // A press that pressed a widget is used up: it reads as up until pressed again (InputState).
  static void Consume(KeyCode key);
  static void Consume(GamepadButton button);
  static bool ButtonPressConsumed(std::string_view name);

  static InputState& State();
  static void SetState(InputState* state);  // nullptr: back to the process-wide one

 private:
  Input() = delete;
};

}  // namespace sky
