#pragma once

namespace sky {

class BodyLabels;
class Object;
class OrbitPaths;
class Scene;
class UniverseManager;

// Orbit paths and body labels: the line batch the paths go to, the label layer under every
// other widget of the canvas (kept clear of the HUD panels), and a view panel in the control
// menu with the two toggles ([O] orbits, [L] labels), whose choice the preferences keep.
class SystemOverlayBuilder {
 public:
  struct Parts {
    OrbitPaths* paths = nullptr;
    BodyLabels* labels = nullptr;
  };
  // Call once the HUD, the control menu and the snapshot overlay are complete: every piece on
  // them is a panel the labels keep off.
  static Parts Build(Scene& scene, Object& canvas, Object& controlMenu, UniverseManager& um);

 private:
  SystemOverlayBuilder() = delete;
};

}  // namespace sky
