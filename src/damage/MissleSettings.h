#pragma once
#include <vector>

#include "platform/FieldVisitor.h"
#include "platform/Ref.h"
#include "platform/render/ParticleSystem.h"

namespace sky {

class ParticleSystem;
class Texture;

// How one missile type flies and looks: a plain record set on each missile template.
struct MissleSettings {
  Ref<Texture> icon;                               // shown in the launch pad's icon holder
  float initialSpeed = 100.f;                      // scene units per second of real time
  float spinningSpeed = 20.f;                      // roll, revolutions per minute
  float maxLifeDuration = 15.f;                    // seconds of real time; 0 or less: unlimited
  std::vector<Ref<ParticleSystem>> rocketNozzles;  // exhaust: off at set-up, on at ignition

  Ref<Texture> GetIcon() const { return icon; }
  float GetInitialSpeed() const { return initialSpeed; }
  float GetSpinningSpeed() const { return spinningSpeed; }
  float GetMaxLifeDuration() const { return maxLifeDuration; }
  const std::vector<Ref<ParticleSystem>>& GetRocketNozzles() const { return rocketNozzles; }

  void Fields(FieldVisitor& v) {
    v("icon", icon);
    v("initialSpeed", initialSpeed);
    v("spinningSpeed", spinningSpeed);
    v("maxLifeDuration", maxLifeDuration);
    v("rocketNozzles", rocketNozzles);
  }
};

}  // namespace sky
