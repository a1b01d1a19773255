#pragma once
#include <functional>

namespace sky {

class GalaxyManager;
class LaunchPad;
class Object;
class Scene;
class UniverseManager;

// The missile launcher of the control menu: a launch pad riding on the follow rig, so missiles
// leave from just in front of the camera, two missile types and two warheads, the Fire Missile
// and Next Missile buttons with the current type's icon, and the health of authored systems'
// bodies, which missiles wear down and can destroy.
class MissileBuilder {
 public:
  // Health of a fixed template's host and of its other bodies: a missile deals 100.
  static constexpr float HostHealth = 1000.f;
  static constexpr float BodyHealth = 300.f;

  static LaunchPad* Build(Scene& scene, Object& controlMenu, UniverseManager& um, Object& followRig);
  // Makes an authored galaxy's bodies mortal, with hit and death effects of their size. The
  // effects are made once, here, and shared by every galaxy the returned call arms.
  static std::function<void(GalaxyManager&)> BodyArmer(Scene& scene);

 private:
  MissileBuilder() = delete;
};

}  // namespace sky
