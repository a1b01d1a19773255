#include "platform/InputSettings.h"

namespace sky {

InputSettings InputSettings::Defaults() {
  InputSettings s;
  s.bindings = {
      {"Fire1", {KeyCode::Space, KeyCode::LeftControl}, {GamepadButton::A}},
      {"Cancel", {KeyCode::Escape, KeyCode::Back}, {GamepadButton::B}},
      {"ScreenShot", {KeyCode::F12}, {GamepadButton::Back}},
  };
  return s;
}

const InputSettings::Binding* InputSettings::Find(std::string_view name) const {
  for (const Binding& b : bindings)
    if (b.name == name) return &b;
  return nullptr;
}

void InputSettings::Set(Binding binding) {
  for (Binding& b : bindings) {
    if (b.name == binding.name) {
      b = std::move(binding);
      return;
    }
  }
  bindings.push_back(std::move(binding));
}

}  // namespace sky
