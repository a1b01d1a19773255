#pragma once

namespace sky {

class Object;
class Scene;
class UniverseManager;

// What a player sees and the keys a player expects in play: the focus marker, the body card,
// the event history, the camera's frame and reset buttons, the previous-body button, Escape on
// every dialog's closing button, and the control keys that keep working while the controls are
// hidden.
class PlayViewBuilder {
 public:
  // Call once the menus and their buttons are built, before the system overlay collects the
  // panels its labels keep off.
  static void Build(Scene& scene, Object& canvas, UniverseManager& um);
  // The view's free part, between the panels and the banner, where the camera centres the
  // scene: call once every panel of play is built, the system overlay's too.
  static void BuildPlayArea(Scene& scene, Object& canvas, UniverseManager& um);

 private:
  PlayViewBuilder() = delete;
};

}  // namespace sky
