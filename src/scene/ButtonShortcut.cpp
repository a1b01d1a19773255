#include "scene/ButtonShortcut.h"

#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

namespace sky {

namespace {

bool ShiftMatches(ButtonShortcut::Shift rule) {
  if (rule == ButtonShortcut::Shift::Any) return true;
  // A Shift pressed and let go within the frame of the key (a quick Shift+Tab) was held for it.
  bool held = false;
  for (KeyCode k : {KeyCode::LeftShift, KeyCode::RightShift}) held |= Input::GetKey(k) || Input::GetKeyDown(k);
  return held == (rule == ButtonShortcut::Shift::With);
}

bool KeyDown(KeyCode k) { return k != KeyCode::None && Input::GetKeyDown(k); }

}  // namespace

bool ButtonShortcut::WentDown() {
  const bool padHeld = useGamepad && Input::State().GetGamepadButton(gamepadButton);
  padWentDown = padHeld && !padWasHeld;
  padWasHeld = padHeld;
  return padWentDown || ((KeyDown(key) || KeyDown(alternateKey)) && ShiftMatches(shift));
}

void ButtonShortcut::ConsumePresses() const {
  for (KeyCode k : {key, alternateKey})
    if (KeyDown(k)) Input::Consume(k);
  if (padWentDown) Input::Consume(gamepadButton);
}

void ButtonShortcut::EarlyUpdate() {
  if (!WentDown()) return;
  auto* button = GetObject()->GetComponent<Button>();
  // A key reaches only what a click could: nothing behind a modal's shade, nothing covered.
  if (!button || !GetObject()->GetScene() || !EventSystem::CanPress(*GetObject()->GetScene(), *button)) return;
  // Used up before the press: a button that shows another (Hide / Show Controls on one key)
  // must not have the newly shown one answer the same key stroke.
  ConsumePresses();
  button->Press();
}

}  // namespace sky
