#pragma once
#include "platform/Math.h"

namespace sky {

class Scene;
class Selectable;
class Object;

// Pointer 0 (the mouse, or the first touch while there are touches) against the widgets of the
// overlay canvases. A press that starts over a widget belongs to the user interface until it is
// released: pointer-over stays true while it is held, even off the widget. A press that starts
// over the world is over a widget whenever it passes one (its gestures pause there), though it
// never presses that widget.
class EventSystem {
 public:
  // True when pointer 0 is over a widget that takes pointer hits now, or holds a press that
  // started on one.
  static bool IsPointerOverGameObject();
  // Topmost widget object under a screen point (pixels, origin bottom-left), or nullptr.
  static Object* RaycastTopmost(Scene& scene, Vec2 screenPoint);
  // The selectable that would handle a press at the point (nearest on the hit object or above).
  static Selectable* HandlerAt(Scene& scene, Vec2 screenPoint);
  // Whether a press of pointer 0 could reach `target` now, somewhere on its rect: the same test
  // a press makes at one point, tried on every piece that the widgets drawn above it cut the
  // rect into. Keys and controller buttons that press widgets ask this, so a shade or a dialog
  // that stops the pointer stops them too.
  static bool CanPress(Scene& scene, const Selectable& target);

  // Called once per frame after input polling: hover, press, drag, release, click.
  static void Process(Scene& scene);
  // Forgets the pointer state (scene change, tests).
  static void Reset();

 private:
  EventSystem() = delete;
};

}  // namespace sky
