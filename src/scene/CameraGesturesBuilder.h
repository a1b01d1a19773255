#pragma once

namespace sky {

class Object;
class Scene;
class UniverseManager;

// Steering the camera by hand. In play, a one-finger or primary-button drag over empty space
// nudges the sideway and elevation sliders, and a pinch or the mouse wheel the field-of-view
// slider, so the sliders always show where the camera is. On the start screen the same gestures
// turn an orbit camera about the roaming vista anchor and move it nearer or further, with a
// read-out of its angles and range.
class CameraGesturesBuilder {
 public:
  // Slider units per screen width or height dragged (the sliders span 6000 units).
  static constexpr float kSlideUnitsPerScreen = 6000.f;
  // Field-of-view degrees per pixel a pinch spreads (spreading zooms in, narrowing the view).
  static constexpr float kPinchDegreesPerPixel = 0.05f;
  // Field-of-view degrees per wheel notch (turned away from the player zooms in).
  static constexpr float kWheelDegreesPerNotch = 2.f;

  // `vista` is the start screen's scenery (shown only there), `anchor` the object the main rig
  // follows, `startScreen` the start menu that shows the orbit read-out.
  static void Build(Scene& scene, UniverseManager* um, Object* vista, Object* anchor, Object* startScreen);

 private:
  CameraGesturesBuilder() = delete;
};

}  // namespace sky
