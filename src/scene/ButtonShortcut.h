#pragma once
#include "platform/Component.h"
#include "platform/KeyCode.h"

namespace sky {

// Presses the button on its object when a key or a controller button goes down, so every
// on-screen control is reachable without a pointer. Only while a pointer could press the button
// too: shown, usable, and not hidden behind a widget drawn over it (a modal menu's shade).
class ButtonShortcut : public Component {
  SKY_COMPONENT(ButtonShortcut)
 public:
  KeyCode key = KeyCode::None;
  KeyCode alternateKey = KeyCode::None;
  bool useGamepad = false;
  GamepadButton gamepadButton = GamepadButton::A;

  void Fields(FieldVisitor& v) override {
    v("key", key);
    v("alternateKey", alternateKey);
    v("useGamepad", useGamepad);
    v("gamepadButton", gamepadButton);
  }
  void Update() override;

 private:
  bool padWasHeld = false;
};

}  // namespace sky
