#pragma once
#include <cstdint>
#include <string_view>

namespace sky {

// Keys by what they mean, independent of SDL's codes.
enum class KeyCode : std::uint16_t {
  None = 0,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Space,
  Return,
  Escape,
  Backspace,
  Tab,
  Delete,
  Insert,
  Home,
  End,
  PageUp,
  PageDown,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  LeftControl,
  RightControl,
  LeftShift,
  RightShift,
  LeftAlt,
  RightAlt,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Minus,
  Equals,
  Comma,
  Period,
  Slash,
  Back,  // the Android back key
  Count
};

// Buttons of a game controller (any connected pad), laid out like an Xbox pad.
enum class GamepadButton : std::uint8_t {
  A,
  B,
  X,
  Y,
  Back,
  Start,
  Guide,
  LeftStick,
  RightStick,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  Count
};

// "space", "left ctrl", "escape", "f12", "a", "1", "back" ...; None when unknown.
KeyCode KeyCodeFromName(std::string_view name);
std::string_view KeyName(KeyCode key);
// "a", "b", "back", "start" ...; Count when unknown.
GamepadButton GamepadButtonFromName(std::string_view name);

}  // namespace sky
