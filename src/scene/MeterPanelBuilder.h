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
  // Full scale of every axis, scene units per second. At their top speeds Sol's inner planets
  // read 11-17 % of it, Jupiter about 60 % and Saturn just reaches it; a random system's moons
  // mostly read 15-100 %. Uranus and Neptune, swept round by the Sun's spin, go beyond it.
  static constexpr float FullScale = 3000.f;

  static MeterPanelManager* Build(Scene& scene, Object& controlMenu, UniverseManager& um, Object& cameraAnchor,
                                  VirtualCamera& rig);

 private:
  MeterPanelBuilder() = delete;
};

}  // namespace sky
