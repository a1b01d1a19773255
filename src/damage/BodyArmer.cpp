#include "damage/BodyArmer.h"

#include "core/GalaxyManager.h"
#include "damage/ItemContactDamager.h"
#include "damage/ItemHealth.h"
#include "orbits/CelestialObject.h"
#include "platform/Object.h"
#include "platform/audio/AudioClip.h"
#include "platform/render/ParticleSystem.h"

namespace sky {

void BodyArmer::Fields(FieldVisitor& v) {
  v("effectSets", effectSets);
  v("hostHealth", hostHealth);
  v("bodyHealth", bodyHealth);
  v("scratchSound", scratchSound);
  v("damageSound", damageSound);
  v("deathSound", deathSound);
  v("deathDisplayDuration", deathDisplayDuration);
}

void BodyArmer::Arm(GalaxyManager& galaxy) const {
  if (effectSets.empty()) return;
  auto bodies = galaxy.GetObject()->GetComponentsInChildren<CelestialObject>(true);
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    const CelestialObject* co = bodies[i];
    Object* sphere = co->body.Get();
    auto* health = sphere ? sphere->GetComponent<ItemHealth>() : nullptr;
    if (!health) continue;
    // Their own damagers are disarmed: at a galaxy's first frame every body still sits at its
    // centre, and the overlap would take a hit off each of them before anything flew.
    if (auto* damager = sphere->GetComponent<ItemContactDamager>()) damager->SetDamagableObjects({});
    const EffectSet* fx = &effectSets.back();
    for (const EffectSet& set : effectSets) {
      if (co->diameter <= set.diameter) {
        fx = &set;
        break;
      }
    }
    health->immortal = false;
    health->maxHealth = health->health = i == 0 ? hostHealth : bodyHealth;
    health->scratchSound = scratchSound;
    health->normalDamageSound = damageSound;
    health->scratchEffect = fx->scratch;
    health->normalDamageEffect = fx->impact;
    health->deathSound = deathSound;
    health->deathEffect = fx->explosion;
    health->deathDisplayItem = fx->debris;
    health->deathDisplayDuration = deathDisplayDuration;
  }
}

}  // namespace sky
