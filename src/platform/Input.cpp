#include "platform/Input.h"

#include "platform/DevLog.h"

namespace sky {

namespace {
InputState& ProcessState() {
  static InputState state;
  return state;
}
InputState* current = nullptr;
}  // namespace

InputState& Input::State() { return current ? *current : ProcessState(); }
void Input::SetState(InputState* state) { current = state; }

bool Input::GetButton(std::string_view name) { return State().GetButton(name); }
bool Input::GetButtonDown(std::string_view name) { return State().GetButtonDown(name); }
bool Input::GetButtonUp(std::string_view name) { return State().GetButtonUp(name); }
bool Input::GetKey(KeyCode key) { return State().GetKey(key); }
void Input::Consume(KeyCode key) { State().Consume(key); }
void Input::Consume(GamepadButton button) { State().Consume(button); }
bool Input::ButtonPressConsumed(std::string_view name) { return State().ButtonPressConsumed(name); }
bool Input::GetKey(std::string_view keyName) {
  KeyCode key = KeyCodeFromName(keyName);
  if (key == KeyCode::None) {
    DevLog::Write("Input: unknown key name '" + std::string(keyName) + "'");
    return false;
  }
  return State().GetKey(key);
}
bool Input::GetKeyDown(KeyCode key) { return State().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return State().GetKeyUp(key); }
bool Input::GetMouseButton(int button) { return State().GetMouseButton(button); }
bool Input::GetMouseButtonDown(int button) { return State().GetMouseButtonDown(button); }
bool Input::GetMouseButtonUp(int button) { return State().GetMouseButtonUp(button); }
Vec2 Input::MousePosition() { return State().MousePosition(); }
Vec2 Input::MouseScrollDelta() { return State().MouseScrollDelta(); }
int Input::TouchCount() { return State().TouchCount(); }
Touch Input::GetTouch(int index) { return State().GetTouch(index); }
::sky::DeviceOrientation Input::DeviceOrientation() { return State().Orientation(); }
void Input::SetVirtualButtonHeld(std::string_view name, bool held) { State().SetVirtualButtonHeld(name, held); }

}  // namespace sky
