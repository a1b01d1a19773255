#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace sky {

class AudioClip;
class GalaxyManager;
class ParticleSystem;

// Makes an authored galaxy's bodies mortal before its copy is played, so missiles wear them down
// and can destroy them, with hit and death effects of their size. Generated systems keep the
// immortal health and the damagers their generator gives them.
class BodyArmer : public Component {
  SKY_COMPONENT(BodyArmer)
 public:
  // The effects for bodies up to `diameter` across; a body takes the smallest set that covers
  // it (the last one beyond), so a visit makes no templates of its own.
  struct EffectSet {
    float diameter = 0.f;
    Ref<ParticleSystem> scratch, impact, explosion, debris;
    void Fields(FieldVisitor& v) {
      v("diameter", diameter);
      v("scratch", scratch);
      v("impact", impact);
      v("explosion", explosion);
      v("debris", debris);
    }
  };
  std::vector<EffectSet> effectSets;  // smallest first
  float hostHealth = 1000.f;          // the first body's; a missile deals 100
  float bodyHealth = 300.f;
  Ref<AudioClip> scratchSound, damageSound, deathSound;
  float deathDisplayDuration = 2.f;   // the wreck stays while its longest effect lasts

  void Fields(FieldVisitor& v) override;
  void Arm(GalaxyManager& galaxy) const;
};

}  // namespace sky
