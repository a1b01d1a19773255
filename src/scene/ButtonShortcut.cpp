#include "scene/ButtonShortcut.h"

#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"

namespace sky {

void ButtonShortcut::Update() {
  const bool padHeld = useGamepad && Input::State().GetGamepadButton(gamepadButton);
  const bool padDown = padHeld && !padWasHeld;
  padWasHeld = padHeld;
  bool down = (key != KeyCode::None && Input::GetKeyDown(key)) ||
              (alternateKey != KeyCode::None && Input::GetKeyDown(alternateKey)) || padDown;
  if (!down) return;
  auto* button = GetObject()->GetComponent<Button>();
  // A key reaches only what a click could: nothing behind a modal's shade, nothing covered.
  if (!button || !GetObject()->GetScene() || !EventSystem::CanPress(*GetObject()->GetScene(), *button)) return;
  // One press a key a frame: a button that shows another (Hide / Show Controls on one key)
  // must not have the newly shown one answer the same key stroke.
  static std::uint64_t usedFrame[static_cast<std::size_t>(KeyCode::Count)] = {};
  static std::uint64_t usedPadFrame[static_cast<std::size_t>(GamepadButton::Count)] = {};
  const std::uint64_t frame = Time::FrameCount();
  if (padDown) {
    if (usedPadFrame[static_cast<std::size_t>(gamepadButton)] == frame) return;
    usedPadFrame[static_cast<std::size_t>(gamepadButton)] = frame;
  }
  for (KeyCode k : {key, alternateKey}) {
    if (k == KeyCode::None || !Input::GetKeyDown(k)) continue;
    if (usedFrame[static_cast<std::size_t>(k)] == frame) return;
    usedFrame[static_cast<std::size_t>(k)] = frame;
  }
  button->Press();
}

}  // namespace sky
