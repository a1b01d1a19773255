#include "damage/RefillReward.h"

#include "core/GalaxyManager.h"
#include "core/UniverseManager.h"
#include "damage/ItemHealth.h"
#include "orbits/CelestialObject.h"
#include "platform/Object.h"
#include "platform/SceneOperations.h"

namespace sky {

SKY_OPERATIONS(RefillReward) {
  ops.Add("Grant", OperationArgument::Kind::None, [](RefillReward& r, const OperationArgument&) { r.Grant(); });
}

void RefillReward::Fields(FieldVisitor& v) {
  v("universeManager", universeManager);
  v("RefillMissiles", RefillMissiles);
}

int RefillReward::Grant() {
  int healed = 0;
  CelestialObject* focus = universeManager ? universeManager->GetCurrentCO() : nullptr;
  if (focus) {
    // Satellites sit below the body's orbit pivots, those of its moons too.
    for (ItemHealth* health : focus->GetObject()->GetComponentsInChildren<ItemHealth>()) {
      if (health->GetObject()->tag != "Satellite" || !health->IsAlive()) continue;
      health->SetHealth(-1.f, false);
      ++healed;
    }
    universeManager->ShowTimedMessage("Refilled " + std::to_string(healed) +
                                      (healed == 1 ? " satellite" : " satellites") + " around '" + focus->GetNameID() +
                                      "'");
  }
  RefillMissiles.Invoke();
  return healed;
}

}  // namespace sky
