#pragma once
#include <cstdint>

#include "platform/Component.h"
#include "platform/KeyCode.h"

namespace sky {

// Presses the button on its object when a key or a controller button goes down, so every
// on-screen control is reachable without a pointer. Only while a pointer could press the button
// too: shown, usable, and not hidden behind a widget drawn over it (a modal menu's shade). A
// press that presses the button is used up: nothing else answers it (another button on the same
// key, a virtual button such as "Fire1" or "Cancel" fed by the same key).
class ButtonShortcut : public Component {
  SKY_COMPONENT(ButtonShortcut)
 public:
  // Whether a Shift key must be held with the key (Tab and Shift+Tab are two buttons).
  enum class Shift : std::int32_t { Any = 0, Without = 1, With = 2 };

  KeyCode key = KeyCode::None;
  KeyCode alternateKey = KeyCode::None;
  Shift shift = Shift::Any;  // applies to both keys
  bool useGamepad = false;
  GamepadButton gamepadButton = GamepadButton::A;

  void Fields(FieldVisitor& v) override {
    v("key", key);
    v("alternateKey", alternateKey);
    v("shift", shift);
    v("useGamepad", useGamepad);
    v("gamepadButton", gamepadButton);
  }
  // Early, so every Update of the frame sees what the press did, whichever was made first.
  void EarlyUpdate() override;

  // Whether one of the keys, or the controller button, went down this frame and is not used up
  // yet. Call once a frame (EarlyUpdate does, while the button is shown).
  bool WentDown();
  // Uses up the presses that WentDown saw.
  void ConsumePresses() const;

 private:
  bool padWasHeld = false;
  bool padWentDown = false;
};

}  // namespace sky
