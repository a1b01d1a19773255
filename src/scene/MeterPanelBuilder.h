#pragma once

namespace sky {

class MeterPanelManager;
class Object;
class Scene;
class UniverseManager;
class VirtualCamera;

// The velocity meter panel of the control menu: four meter styles, the buttons that step and
// hide them, and the motion sensor on what the follow camera tracks, whose velocity they show.
class MeterPanelBuilder {
 public:
  // Full scale of every axis, scene units per second. Sol's inner planets read 7-10 % of it,
  // Jupiter to Uranus 35-90 %, a random system's moons mostly 10-70 %.
  static constexpr float FullScale = 5000.f;

  static MeterPanelManager* Build(Scene& scene, Object& controlMenu, UniverseManager& um, Object& cameraAnchor,
                                  VirtualCamera& rig);

 private:
  MeterPanelBuilder() = delete;
};

}  // namespace sky
