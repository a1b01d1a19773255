#include "damage/SelftDestructionController.h"

#include "damage/ItemHealth.h"
#include "platform/Object.h"

namespace sky {

void SelftDestructionController::CheckItemHealth() { itemHealth = GetObject()->GetComponent<ItemHealth>(); }

void SelftDestructionController::SelfDestruct(bool forcedOnImmortal) {
  ItemHealth* health = itemHealth.Get();
  if (!health || !health->IsActiveAndEnabled() || !health->IsAlive()) return;
  if (forcedOnImmortal && health->IsImmortal()) health->SetMortality(false);
  // One point more than is left, unnamed so the repeated-hit window never blocks it.
  if (!health->IsImmortal()) health->ApplyDamage(health->GetHealth() + 1.f, "", false, false);
}

}  // namespace sky
