#pragma once
#include "platform/Component.h"
#include "platform/Hook.h"
#include "platform/Ref.h"

namespace sky {

class UniverseManager;

// The reward of the refill placement: every satellite of the body in focus back to full
// health, and the missiles refilled by whoever listens to RefillMissiles.
class RefillReward : public Component {
  SKY_COMPONENT(RefillReward)
 public:
  Ref<UniverseManager> universeManager;
  Hook<> RefillMissiles;  // the launch pad refills its missiles here

  void Fields(FieldVisitor& v) override;

  // Returns how many satellites were healed.
  int Grant();
};

}  // namespace sky
