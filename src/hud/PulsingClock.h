#pragma once
#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace sky {

class Text;

// The local time of day, "HH:mm:ss", flashing to initialAlpha when the second changes and
// fading by fadeOutFactor every frame in between, so it pulses once a second.
class PulsingClock : public Component {
  SKY_COMPONENT(PulsingClock)
 public:
  Ref<Text> txtClock;          // its object is active only while the clock is shown
  float initialAlpha = 0.75f;  // opacity when the shown text changes
  float fadeOutFactor = 0.9f;  // opacity multiplier per frame (not per second)
  bool shownClock = false;
  std::string curTimeText;  // the text formatted this frame

  void Fields(FieldVisitor& v) override;
  void Start() override;
  void Update() override;

  void ShowClock(bool tgt);
  void ToggleClock() { ShowClock(!shownClock); }
  bool IsShown() const { return shownClock; }

  void SetTextAlpha(float a);
  float GetTextAlpha() const;  // -1 without a widget
};

}  // namespace sky
