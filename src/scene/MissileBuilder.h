#pragma once
#include <vector>

namespace sky {

class GalaxyManager;
class LaunchPad;
class Object;
class Scene;
class UniverseManager;

// The missile launcher of the control menu: a launch pad riding on the follow rig, so missiles
// leave from just in front of the camera, two missile types and two warheads, the Fire Missile
// and Next Missile buttons with the current type's icon, and the health of the fixed galaxy
// templates' bodies, which missiles wear down and can destroy.
class MissileBuilder {
 public:
  // Health of a fixed template's host and of its other bodies: a missile deals 100.
  static constexpr float HostHealth = 1000.f;
  static constexpr float BodyHealth = 300.f;

  static LaunchPad* Build(Scene& scene, Object& controlMenu, UniverseManager& um, Object& followRig,
                          const std::vector<GalaxyManager*>& fixedGalaxies);
  // The same wear for a designed system built later (from a file), before it is played.
  static void ArmBodies(Scene& scene, GalaxyManager& galaxy);

 private:
  MissileBuilder() = delete;
};

}  // namespace sky
