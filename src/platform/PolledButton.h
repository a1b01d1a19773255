#pragma once
#include <string>

namespace sky {

// A virtual button read on an interval rather than every frame. Watch() each frame remembers a
// press that went down since the last Poll(), so a tap shorter than the interval (or down and up
// within one frame) still counts as held at the next poll; a button held down reads as held at
// every poll, as before.
class PolledButton {
 public:
  explicit PolledButton(std::string buttonName) : name(std::move(buttonName)) {}

  // Every frame, before that frame's Poll().
  void Watch();
  // Held now, or pressed since the previous poll by a press not consumed since; forgets the
  // remembered press.
  bool Poll();
  const std::string& Name() const { return name; }

 private:
  std::string name;
  bool pressedSincePoll = false;
};

}  // namespace sky
