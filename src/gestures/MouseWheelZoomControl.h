#pragma once
#include "platform/Component.h"
#include "platform/Hook.h"

namespace sky {

// The mouse wheel as a zoom gesture for players without a touch screen: each frame the wheel
// turned, WheelZoomed gets the notches turned (away from the player positive) times
// stepPerNotch, so it binds to what a pinch drives. Like the touch gestures it does nothing
// while paused or while the pointer is over a widget.
class MouseWheelZoomControl : public Component {
  SKY_COMPONENT(MouseWheelZoomControl)
 public:
  float stepPerNotch = 1.f;  // value reported per notch, in the units of whatever it drives
  bool paused = false;
  Hook<float> WheelZoomed;

  void Fields(FieldVisitor& v) override {
    v("stepPerNotch", stepPerNotch);
    v("paused", paused);
    v("WheelZoomed", WheelZoomed);
  }
  void Update() override;

  void Pause() { paused = true; }
  void Resume() { paused = false; }
  bool IsPaused() const { return paused; }
};

}  // namespace sky
