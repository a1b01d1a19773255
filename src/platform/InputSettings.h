#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/KeyCode.h"

namespace sky {

// The input-settings table: which keys and controller buttons drive each named virtual button.
class InputSettings {
 public:
  struct Binding {
    std::string name;
    std::vector<KeyCode> keys;
    std::vector<GamepadButton> gamepadButtons;
  };

  // Fire1 = Space, Left Ctrl, pad A; Cancel = Escape, Android back, pad B; ScreenShot = F12, pad Back.
  static InputSettings Defaults();

  const std::vector<Binding>& Bindings() const { return bindings; }
  const Binding* Find(std::string_view name) const;
  // Replaces the binding of that name, or adds it.
  void Set(Binding binding);
  void Clear() { bindings.clear(); }

 private:
  std::vector<Binding> bindings;
};

}  // namespace sky
